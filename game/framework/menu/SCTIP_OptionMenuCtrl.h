#pragma once
// The title's option menu: the music, jingle and effect levels (0-3), each applied to the sound the moment
// it changes, and the Default, OK and Cancel buttons. Only OK writes the levels into the settings record.
#include <cstdint>

#include "A_WindowBase.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_Menu_CursorCtrl;
class NdxSoundStream;
struct NdxiVirtualButtonType;
struct SaveStateIniType;

class SCTIP_OptionMenuCtrl : public A_WindowBase {
 public:
  enum { ROW_BGM = 0, ROW_JINGLE = 1, ROW_SE = 2, ROW_BUTTONS = 3 };
  enum { COLUMN_DEFAULT = 0, COLUMN_OK = 1, COLUMN_CANCEL = 2 };
  enum { kLevels = 3, kMaxLevel = 3 };

  ~SCTIP_OptionMenuCtrl() override { SCTIP_OptionMenuCtrl::Release(); }

  // Builds the menu (closed); false, with everything released, when an image set is missing.
  bool Setup(SaveStateIniType* settings, NdxSoundStream* stream, int32_t group, float depth);
  // Opens the menu on OK with the levels of the settings.
  void Open();
  // One frame with the 17 key states; true while the menu runs, false once it has closed.
  bool Update(NdxiVirtualButtonType* const* keys);
  // Moves one level by delta (wrapping over 0-3) and applies it to the sound at once.
  void SetLevel(int32_t which, int32_t delta);
  void PlaceMarks();
  void Release() override;

  SaveStateIniType* mc_settings = nullptr;
  NdxSoundStream* mc_stream = nullptr;
  A_Menu_CursorCtrl* mc_cursor = nullptr;
  NTLSPRITEID mc_mark[kLevels];
  int32_t mc_row = ROW_BUTTONS;
  int32_t mc_column = COLUMN_OK;
  int32_t mc_level[kLevels] = {kMaxLevel, kMaxLevel, kMaxLevel};

 private:
  bool prvBuild(int32_t group, float depth);
  void prvPlaceCursor();
  void prvShowMarks(bool shown);
  // The settings' three levels.
  void prvReadSettings(uint32_t out[kLevels]) const;
  // Every level to the given values, applied.
  void prvSetLevels(const uint32_t levels[kLevels]);
};
