/*
 * Loads the input as an animation bank and traps if an accepted one cannot be found by name, has
 * an animation without frames, a cell index out of range or negative ticks, or a total that
 * differs from the sum.
 */
#include <cstddef>
#include <cstdint>

#include "Format/Anim/NAniCtrl.h"

// A loaded bank keeps the promises the animation players rely on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NAniCtrl ctrl;
  ctrl.Initialize();
  if (!ctrl.Load(1, "bank", data, static_cast<uint32_t>(size))) return 0;
  const NAniBankCtrlType* bank = ctrl.Find("bank");
  if (!bank) __builtin_trap();
  for (const NAniBankType& a : bank->animations) {
    // 64 bits wide, so that adding up many large tick counts does not overflow.
    int64_t total = 0;
    if (a.frames.empty()) __builtin_trap();
    for (const NAniDataType& f : a.frames) {
      if (f.cellIndex < 0 || f.cellIndex >= bank->CellCount() || f.ticks < 0) __builtin_trap();
      total += f.ticks;
    }
    if (total != a.totalTicks) __builtin_trap();
  }
  ctrl.RemoveGroup(1);
  return 0;
}
