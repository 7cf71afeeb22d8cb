/*
 * Runs the title's option menu from opening to closed, one step per Update. A level lives in three
 * places: the settings record, mc_level and the sound itself. Moving a level changes mc_level and
 * the sound together, OK copies mc_level into the record, and cancelling loads the record back
 * into the other two. Setup has to succeed before Open and Update are of use, and Update returns
 * false when the frame or the cursor is missing.
 */
#include "SCTIP_OptionMenuCtrl.h"

#include <new>

#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Input/NdxiButtons.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "GameServices.h"
#include "GameSound.h"
#include "SaveStateIni.h"
#include "ScreenSprite.h"

namespace {

enum { KEY_ENTER = 0, KEY_CANCEL = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_RIGHT = 5 };
enum { STATE_OPENING = 0, STATE_CURSOR = 1, STATE_INPUT = 2, STATE_CLOSE = 10, STATE_CLOSING = 11, STATE_CLOSED = 12 };

bool Pushed(NdxiVirtualButtonType* const* keys, int id) { return keys && keys[id] && keys[id]->pushed; }
bool Repeat(NdxiVirtualButtonType* const* keys, int id) { return keys && keys[id] && keys[id]->repeat; }

// Cursor centre and width by row and column; the three level rows use one place for every column.
struct CursorPlace {
  float x, y, width;
};
const CursorPlace kCursorPlaces[4][3] = {
    {{375, 193, 120}, {375, 193, 120}, {375, 193, 120}},
    {{375, 242, 120}, {375, 242, 120}, {375, 242, 120}},
    {{375, 289, 120}, {375, 289, 120}, {375, 289, 120}},
    {{246, 342, 72}, {316, 342, 42}, {388, 342, 84}},
};
const float kMarkY[SCTIP_OptionMenuCtrl::kLevels] = {240.0f - 48.0f, 240.0f + 2.0f, 240.0f + 49.0f};
// Indexed by level, 24 pixels apart: level 0 stands at x 340, level 3 at 412.
const float kMarkX[SCTIP_OptionMenuCtrl::kMaxLevel + 1] = {320.0f + 20.0f, 320.0f + 44.0f, 320.0f + 68.0f,
                                                           320.0f + 92.0f};

// A level read from outside (the settings) kept inside the mark table.
int32_t ClampLevel(uint32_t level) {
  // The comparison is unsigned, so a negative level passed in turns into a huge number and also
  // ends at 3, as a stored 7 does.
  return level > SCTIP_OptionMenuCtrl::kMaxLevel ? SCTIP_OptionMenuCtrl::kMaxLevel : static_cast<int32_t>(level);
}

}  // namespace

bool SCTIP_OptionMenuCtrl::Setup(SaveStateIniType* settings, NdxSoundStream* stream, int32_t group, float depth) {
  Release();
  // Both pointers are only kept, not owned, and must stay valid while the menu is used. Either may
  // be null: levels then read as full and are not saved, or the music and jingle volumes are left
  // alone.
  mc_settings = settings;
  mc_stream = stream;
  mc_row = ROW_BUTTONS;
  mc_column = COLUMN_OK;
  Init();
  if (!prvBuild(group, depth)) {
    Release();
    return false;
  }
  return true;
}

bool SCTIP_OptionMenuCtrl::prvBuild(int32_t group, float depth) {
  NdxgS2Type mark;
  mark.Reset(group);
  mark.sourceRect = RECT{0, 0, 32, 32};
  mark.originX = 16.0f;
  mark.originY = 16.0f;
  // Half width turns the 32-pixel square into a 16 by 32 bar; the origin in the middle lets kMarkX
  // and kMarkY name its centre.
  mark.scaleX = 0.5f;
  mark.scaleY = 1.0f;
  const float yellow[4] = {1.0f, 1.0f, 0.0f, 128.0f / 255.0f};
  for (int i = 0; i < 4; ++i) mark.color[i] = yellow[i];
  // The marks lie between the frame at depth and the cursor at depth - 2.
  mark.priority = depth - 1.0f;
  // Hidden until the frame has finished opening, when Update calls prvShowMarks.
  mark.visible = 0;
  for (NTLSPRITEID& id : mc_mark)
    if (!CreateScreenTexture(&id, mark, "COMM_WHITE")) return false;
  if (!CreateFrame(group, 320, 240, 128, 128, "TI_OPTION_MENU", 256, 256, depth, A_Menu_FrameCtrl::STYLE_STRETCH_Y))
    return false;
  mc_frame->Open();
  mc_cursor = new (std::nothrow) A_Menu_CursorCtrl;
  const CursorPlace& ok = kCursorPlaces[ROW_BUTTONS][COLUMN_OK];
  const float centre[2] = {ok.x, ok.y};
  return mc_cursor && mc_cursor->Create(group, "TI_CURSOR", 0xFF000000u, depth - 2.0f, centre, ok.width, 0);
}

void SCTIP_OptionMenuCtrl::Open() {
  mc_state = STATE_OPENING;
  mc_row = ROW_BUTTONS;
  mc_column = COLUMN_OK;
  prvPlaceCursor();
  uint32_t levels[kLevels];
  prvReadSettings(levels);
  // The levels are only copied for display here. Nothing is sent to the sound, so it is expected
  // to play at the settings' volumes already.
  for (int32_t i = 0; i < kLevels; ++i) mc_level[i] = ClampLevel(levels[i]);
  PlaceMarks();
  if (mc_frame) mc_frame->Open();
}

bool SCTIP_OptionMenuCtrl::Update(NdxiVirtualButtonType* const* keys) {
  if (!mc_frame || !mc_cursor) return false;
  NdxSoundMemory* se = GetSoundMemory();
  bool running = true;
  switch (mc_state) {
    case STATE_OPENING:
      mc_frame->Update();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED) {
        mc_cursor->Open(true, true);
        // The marks have fixed screen places that fit the fully stretched frame, so they wait for
        // it to finish.
        prvShowMarks(true);
        mc_state = STATE_CURSOR;
      }
      break;
    case STATE_CURSOR:
      mc_cursor->Update();
      if (mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_SHOWN) mc_state = STATE_INPUT;
      break;
    case STATE_INPUT: {
      bool moved = true;
      if (Repeat(keys, KEY_UP)) {
        // Adding 3 steps back by one without a negative remainder: from row 0, 3 % 4 gives the
        // button row.
        mc_row = (mc_row + 3) % 4;
        // Every row change resets the column, so the button row is always entered on OK.
        mc_column = COLUMN_OK;
      } else if (Repeat(keys, KEY_DOWN)) {
        mc_row = (mc_row + 1) % 4;
        mc_column = COLUMN_OK;
      } else if (Repeat(keys, KEY_LEFT) || Repeat(keys, KEY_RIGHT)) {
        const int32_t delta = Repeat(keys, KEY_LEFT) ? -1 : 1;
        if (mc_row == ROW_BUTTONS) {
          // The added 3 keeps the sum from going negative: left from Default is (0 + 3 - 1) % 3 =
          // 2, Cancel.
          mc_column = (mc_column + 3 + delta) % 3;
        } else {
          SetLevel(mc_row, delta);
          PlaceMarks();
        }
      } else {
        moved = false;
        uint32_t levels[kLevels];
        // This menu writes the record only on OK, so it still holds the levels from before the
        // changes and serves as the undo copy.
        prvReadSettings(levels);
        // The cancel key works on every row, while Enter counts only on the button row. The marks
        // need no new place here, as the next frame hides them.
        if (Pushed(keys, KEY_CANCEL)) {
          prvSetLevels(levels);
          PlaySe(se, "SE_CANCEL", 1.0f);
          mc_state = STATE_CLOSE;
        } else if (Pushed(keys, KEY_ENTER) && mc_row == ROW_BUTTONS) {
          PlaySe(se, "SE_ENTER", 1.0f);
          if (mc_column == COLUMN_DEFAULT) {
            const uint32_t full[kLevels] = {kMaxLevel, kMaxLevel, kMaxLevel};
            // Default is heard at once but neither saved nor final: the menu stays open, and
            // Cancel still brings back the record's levels.
            prvSetLevels(full);
            PlaceMarks();
          } else if (mc_column == COLUMN_OK) {
            if (mc_settings) {
              // The sound needs no update here, because SetLevel applied each change when it was
              // made.
              mc_settings->Bgm = static_cast<uint32_t>(mc_level[ROW_BGM]);
              mc_settings->Jingle = static_cast<uint32_t>(mc_level[ROW_JINGLE]);
              mc_settings->Se = static_cast<uint32_t>(mc_level[ROW_SE]);
            }
            mc_state = STATE_CLOSE;
          } else {
            prvSetLevels(levels);
            mc_state = STATE_CLOSE;
          }
        }
      }
      if (moved) {
        prvPlaceCursor();
        PlaySe(se, "SE_SELECT", 1.0f);
      }
      break;
    }
    case STATE_CLOSE:
      // This state lasts one frame and starts both closing animations, which STATE_CLOSING then
      // advances.
      mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_CLOSING;
      mc_frame->Close();
      prvShowMarks(false);
      mc_state = STATE_CLOSING;
      break;
    case STATE_CLOSING:
      mc_cursor->Update();
      mc_frame->Update();
      // Frame and cursor may finish in different frames, so both must be done before the menu
      // counts as closed.
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED &&
          mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_HIDDEN) {
        mc_state = STATE_CLOSED;
      }
      break;
    case STATE_CLOSED:
      running = false;
      break;
    default:
      break;
  }
  // STATE_INPUT does not advance the cursor itself and relies on this call.
  mc_cursor->Update();
  return running;
}

void SCTIP_OptionMenuCtrl::SetLevel(int32_t which, int32_t delta) {
  // Keeps ROW_BUTTONS, which has no level, from indexing past mc_level.
  if (which < 0 || which >= kLevels) return;
  // A delta of 0 leaves the level alone and just applies it again, which is how prvSetLevels uses
  // this method.
  if (delta != 0) {
    mc_level[which] += delta;
    // Passing an end jumps to the opposite one: 0 - 1 becomes 3, and 3 + 1 becomes 0.
    if (mc_level[which] < 0) mc_level[which] = kMaxLevel;
    if (mc_level[which] > kMaxLevel) mc_level[which] = 0;
  }
  const float volume = GetVolumeFactor(static_cast<uint32_t>(mc_level[which]));
  switch (which) {
    case ROW_BGM:
      if (mc_stream) mc_stream->SetBgmVolume(volume);
      break;
    case ROW_JINGLE:
      if (mc_stream) mc_stream->SetJingleVolume(volume);
      break;
    default:
      // The range check above leaves only ROW_SE for this case.
      if (NdxSoundMemory* se = GetSoundMemory()) se->SetVolume(volume);
      break;
  }
}

void SCTIP_OptionMenuCtrl::PlaceMarks() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites) return;
  for (int32_t i = 0; i < kLevels; ++i) sprites->SetPosition(mc_mark[i], kMarkX[ClampLevel(mc_level[i])], kMarkY[i]);
}

void SCTIP_OptionMenuCtrl::prvPlaceCursor() {
  if (!mc_cursor) return;
  const CursorPlace& place = kCursorPlaces[mc_row][mc_column];
  const float centre[2] = {place.x, place.y};
  mc_cursor->SetPosition(centre, place.width);
}

void SCTIP_OptionMenuCtrl::prvShowMarks(bool shown) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl())
    for (NTLSPRITEID id : mc_mark) sprites->SetVisible(id, shown);
}

void SCTIP_OptionMenuCtrl::prvReadSettings(uint32_t out[kLevels]) const {
  const uint32_t full = kMaxLevel;
  out[ROW_BGM] = mc_settings ? mc_settings->Bgm : full;
  out[ROW_JINGLE] = mc_settings ? mc_settings->Jingle : full;
  out[ROW_SE] = mc_settings ? mc_settings->Se : full;
}

void SCTIP_OptionMenuCtrl::prvSetLevels(const uint32_t levels[kLevels]) {
  for (int32_t i = 0; i < kLevels; ++i) {
    // The value is clamped before SetLevel, which with delta 0 does no range correction of its
    // own.
    mc_level[i] = ClampLevel(levels[i]);
    SetLevel(i, 0);
  }
}

void SCTIP_OptionMenuCtrl::Release() {
  for (NTLSPRITEID& id : mc_mark) DeleteScreenSprite(&id);
  if (mc_cursor) mc_cursor->Release();
  delete mc_cursor;
  mc_cursor = nullptr;
  A_WindowBase::Release();
}
