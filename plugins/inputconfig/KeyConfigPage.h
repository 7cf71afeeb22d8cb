#pragma once
// One page of the dialog: per row a keyboard field, the action's name and a pad field. Each field keeps
// the binding code it shows in its user word.
#include <cstdint>

#include "Windows/Dialog/NDLGBASE.h"
#include "Windows/Dialog/NDLGCTRL.h"

enum { kKeyConfigPageRows = 16 };

struct KeyConfigPage {
  static const int32_t kKeyboardIds[kKeyConfigPageRows];
  static const int32_t kLabelIds[kKeyConfigPageRows];
  static const int32_t kPadIds[kKeyConfigPageRows];

  NDLGSTATIC labels[kKeyConfigPageRows];
  NDLGEDIT keyboard[kKeyConfigPageRows];
  NDLGEDIT pad[kKeyConfigPageRows];
};
