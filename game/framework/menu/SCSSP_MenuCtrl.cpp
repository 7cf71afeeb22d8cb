/*
 * Shows a world's stages as a list of rows and lets the player choose one. Init makes all sprites
 * once, Open fills them from the records, and Update runs the state machine until it returns the
 * chosen row or RESULT_CLOSED. When Open is given an old record, the played row first appears with
 * its old values; prvFriendsStep and then prvRankStep animate it to mc_newRecord before input is
 * accepted. Both steps share mc_stepState and mc_stepCounter, so the state is set back to
 * STEP_START before each one.
 */
#include "SCSSP_MenuCtrl.h"

#include <algorithm>
#include <new>

#include "A_Menu_CursorCtrl.h"
#include "A_Menu_FrameCtrl.h"
#include "Base/NEasing.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameServices.h"
#include "GameSound.h"
#include "MenuKeys.h"
#include "ScreenSprite.h"

namespace {

const float kRowPitch = 30.0f;
const int32_t kRowFadeSteps = 4;
const char* const kItemIconImages[SCSSP_MenuCtrl::kIcons] = {"SS_ITEM_ICON_HPUP_SET", "SS_ITEM_ICON_SPUP_SET"};

enum {
  MENU_OPENING = 0,
  MENU_FADING_IN = 1,
  MENU_WAITING = 10,
  MENU_FRIENDS_STEP = 11,
  MENU_RANK_STEP = 12,
  MENU_INPUT = 20,
  MENU_CHOSEN = 30,
  MENU_BLINKING = 31,
  MENU_CANCELLED = 40,
  MENU_FADING_OUT = 41,
  MENU_CLOSING = 42,
  MENU_CLOSED = 43
};
// Both step methods use these two ends and bare numbers from 10 to 16 for the phases between, so
// STEP_OVER must differ from those numbers.
enum { STEP_START = 0, STEP_OVER = 20 };

// A hidden or shown cell of an image set with alpha 0; false when the set is missing.
bool MakeCell(NTLSPRITEID* id, int32_t group, const char* image, float originX, float originY, float priority,
              bool visible) {
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = FindImageSet(image);
  if (!record.imageSet) return false;
  record.originX = originX;
  record.originY = originY;
  record.priority = priority;
  record.color[3] = 0.0f;
  record.visible = visible ? 1 : 0;
  return CreateScreenCell(id, record);
}

// Two frames per friend, the rescued look first: id 3 gives frame 6 when rescued and 7 when not.
int32_t FaceFrame(const StageMenuRecord::Friend& f, bool rescuedLook) { return 2 * f.id + (rescuedLook ? 0 : 1); }

int32_t FriendCount(const StageMenuRecord& r) {
  return static_cast<int32_t>(std::count_if(std::begin(r.friends), std::end(r.friends),
                                            [](const StageMenuRecord::Friend& f) { return f.present != 0; }));
}

// k follows the order of kItemIconImages: 0 is the HP icon, anything else the SP icon.
bool AllTaken(const StageMenuRecord& r, int32_t k) { return (k == 0 ? r.allHpUpTaken : r.allSpUpTaken) != 0; }

template <class T>
void ReleaseAndDelete(T*& part) {
  // Release runs before the delete, and the pointer is cleared so that a second call finds nothing
  // to do.
  if (part) part->Release();
  delete part;
  part = nullptr;
}

}  // namespace

bool SCSSP_MenuCtrl::Init(int32_t group, float depth) {
  Release();
  A_WindowBase::Init();
  // A failure at any point takes down whatever was already made, so Init leaves either a whole
  // menu or none.
  if (!CreateFrame(group, 0, 0, 0, 0, "SS_MENU_FRAME", 256, 512, depth, A_Menu_FrameCtrl::STYLE_FADE) ||
      !prvCreateSprites(group, depth)) {
    Release();
    return false;
  }
  return true;
}

// Makes every sprite the menu will need, at alpha 0; Open gives them places and frames later.
// Lower priorities are drawn in front, so the plates lie at the back, followed by the faces, the
// cursor, the item icons and the rank icons. The overlays use a fixed -1 instead of a value
// relative to depth.
bool SCSSP_MenuCtrl::prvCreateSprites(int32_t group, float depth) {
  for (int32_t row = 0; row < kRows; ++row) {
    if (!MakeCell(&mc_plate[row], group, row < kRankRows ? "SS_MENU_ITEM_0" : "SS_MENU_ITEM_1", 0, 0, depth - 1.0f,
                  true))
      return false;
  }
  if (!MakeCell(&mc_title, group, "SS_MENU_TITLE", 0, 0, depth - 1.0f, true)) return false;
  for (int32_t row = 0; row < kRankRows; ++row) {
    if (!MakeCell(&mc_rankIcon[row], group, "SS_RANK_ICON", 16, 16, depth - 3.0f, false)) return false;
    for (int32_t k = 0; k < kFaces; ++k) {
      // The small offset gives each face a priority of its own, so the order of overlapping faces
      // does not depend on when they were made.
      const float priority = depth - 1.5f - 0.01f * static_cast<float>(kFaces * row + k);
      if (!MakeCell(&mc_face[row][k], group, "SS_FRD_FACE", 16, 16, priority, false)) return false;
    }
    for (int32_t k = 0; k < kIcons; ++k) {
      // Row 2 with k 1, for example, gets depth - 2.57.
      const float priority = depth - 2.5f - 0.01f * static_cast<float>(3 * row + k);
      if (!MakeCell(&mc_itemIcon[row][k], group, kItemIconImages[k], 16, 16, priority, false)) return false;
    }
  }
  if (!MakeCell(&mc_clearMark, group, "SS_CLEAR", 16, 16, depth - 3.0f, false)) return false;
  if (!MakeCell(&mc_rankOverlay, group, "SS_RANK_ICON", 16, 16, -1.0f, true) ||
      !MakeCell(&mc_clearOverlay, group, "SS_CLEAR", 16, 16, -1.0f, true))
    return false;
  for (NTLSPRITEID& overlay : mc_faceOverlay)
    if (!MakeCell(&overlay, group, "SS_FRD_FACE", 16, 16, -1.0f, true)) return false;
  for (int32_t k = 0; k < kIcons; ++k)
    if (!MakeCell(&mc_itemOverlay[k], group, kItemIconImages[k], 16, 16, -1.0f, true)) return false;
  // A copy of one of the two overlay ids, not a sprite of its own; Open chooses again for the
  // played row.
  mc_activeOverlay = mc_rankOverlay;
  const float centre[2] = {0, 0};
  mc_cursor = new (std::nothrow) A_Menu_CursorCtrl;
  return mc_cursor && mc_cursor->Create(group, "SS_CURSOR", 0xFF000000u, depth - 2.0f, centre, 0.0f, 30);
}

// Lays out all rows for a world and starts the opening. The result animation is prepared when
// oldRecord is set and playedRow is in range; otherwise the menu goes straight from fading in to
// input.
void SCSSP_MenuCtrl::Open(const StageMenuRecord records[kRows], const float pos[2], int32_t world,
                          int32_t reachedRow, int32_t startRow, const StageMenuRecord* oldRecord, int32_t playedRow) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || !mc_frame || !mc_cursor) return;
  const bool returning = oldRecord && playedRow >= 0 && playedRow < kRows;
  mc_state = MENU_OPENING;
  mc_counter = 0;
  // While this is set the menu fades in but holds in MENU_WAITING, so the result animation does
  // not start until it reads 0.
  mc_waitingForScene = returning ? 1 : 0;
  std::copy(records, records + kRows, mc_records);
  mc_newRow = -1;
  if (returning) {
    mc_playedRow = playedRow;
    // The new record must be saved before the old one overwrites it. mc_records keeps the old one
    // from here on, and the step methods and prvFindNewRow compare against it.
    mc_newRecord = mc_records[playedRow];
    mc_records[playedRow] = *oldRecord;
  }
  // At least one row stays selectable even for a negative reachedRow; reachedRow 2 gives rows 0 to
  // 2. The start row is then limited to that count.
  mc_rowCount = std::clamp(reachedRow + 1, 1, static_cast<int32_t>(kRows));
  mc_cursorRow = std::clamp(startRow, 0, mc_rowCount - 1);
  mc_blinking = 0;
  mc_pos[0] = pos[0];
  mc_pos[1] = pos[1];

  mc_frame->SetPosition(pos);
  mc_frame->Open();
  sprites->SetPosition(mc_title, pos[0], pos[1]);
  sprites->SetFrame(mc_title, world);
  sprites->SetAlpha(mc_title, 0.0f);
  for (int32_t row = 0; row < kRows; ++row) {
    const float y = pos[1] + kRowPitch * static_cast<float>(row);
    const bool reached = row <= reachedRow;
    const StageMenuRecord& r = mc_records[row];
    sprites->SetPosition(mc_plate[row], pos[0] + 24.0f, y + 36.0f);
    // Ranked rows take eight frames per world, so world 2, row 3 is frame 19; the remaining plate
    // image has one frame per world.
    sprites->SetFrame(mc_plate[row], row < kRankRows ? 8 * world + row : world);
    sprites->SetVisible(mc_plate[row], reached);
    // The faces and icons of this row get their extra data further down, which does not matter
    // here because half of alpha 0 is still 0.
    prvSetRowAlpha(row, 0.0f);
    // This row has no rank icon, faces or items, just the clear mark, shown once the row has a
    // rank above 0.
    if (row == kRankRows) {
      sprites->SetPosition(mc_clearMark, pos[0] + 78.0f + 61.0f, pos[1] + 53.0f + 240.0f);
      sprites->SetVisible(mc_clearMark, reached && r.rank > 0);
      continue;
    }
    sprites->SetPosition(mc_rankIcon[row], pos[0] + 78.0f, y + 53.0f);
    sprites->SetFrame(mc_rankIcon[row], r.rank);
    sprites->SetVisible(mc_rankIcon[row], reached);
    // Centres the faces: they stand 32 apart, so each absent friend shifts the group right by half
    // of that. With two absent the first face moves by 32. Face k is placed by its index, so the
    // centring holds when the present friends fill the first slots.
    const float faceLeft = pos[0] + 108.0f + 16.0f * static_cast<float>(kFaces - FriendCount(r));
    for (int32_t k = 0; k < kFaces; ++k) {
      const StageMenuRecord::Friend& f = r.friends[k];
      const NTLSPRITEID face = mc_face[row][k];
      sprites->SetPosition(face, faceLeft + 32.0f * static_cast<float>(k), y + 52.0f);
      if (f.present) sprites->SetFrame(face, FaceFrame(f, f.rescued != 0));
      sprites->SetVisible(face, reached && f.present);
      prvSetShown(face, f.rescued);
    }
    for (int32_t k = 0; k < kIcons; ++k) {
      const NTLSPRITEID icon = mc_itemIcon[row][k];
      sprites->SetPosition(icon, pos[0] + 206.0f + 32.0f * static_cast<float>(k), y + 52.0f);
      // Frame 0 is the taken look and frame 1 the other; the extra data below follows the same
      // choice.
      sprites->SetFrame(icon, AllTaken(r, k) ? 0 : 1);
      sprites->SetVisible(icon, reached);
      prvSetShown(icon, AllTaken(r, k) ? 1 : 0);
    }
  }
  // The change animation's overlays wait on the played row at alpha 0.
  if (returning) {
    // The overlays copy their places from the row sprites, so this part has to come after the loop
    // that positions them.
    const bool boss = playedRow == kRankRows;
    mc_activeOverlay = boss ? mc_clearOverlay : mc_rankOverlay;
    float rankPos[2];
    sprites->GetPositionVec(rankPos, boss ? mc_clearMark : mc_rankIcon[playedRow]);
    sprites->SetPositionVec(mc_activeOverlay, rankPos);
    // Same start values as the first phase of prvRankStep, which shrinks the overlay to scale 1
    // while turning it back to 0 degrees.
    sprites->SetScale(mc_activeOverlay, 10.0f, 10.0f);
    sprites->SetAngleDeg(mc_activeOverlay, 360.0f);
    sprites->SetFrame(mc_activeOverlay, boss ? 0 : mc_newRecord.rank);
    // Both are cleared, since the one not in use this time may have been the active one before.
    sprites->SetAlpha(mc_rankOverlay, 0.0f);
    sprites->SetAlpha(mc_clearOverlay, 0.0f);
    for (int32_t k = 0; k < kFaces; ++k) {
      const NTLSPRITEID overlay = mc_faceOverlay[k];
      sprites->SetAlpha(overlay, 0.0f);
      sprites->SetVisible(overlay, false);
      if (boss) continue;
      float facePos[2];
      sprites->GetPositionVec(facePos, mc_face[playedRow][k]);
      sprites->SetPositionVec(overlay, facePos);
      // Follows the old record's face, so an overlay appears just where a face is already shown.
      sprites->SetVisible(overlay, sprites->IsVisible(mc_face[playedRow][k]));
      if (mc_newRecord.friends[k].present) sprites->SetFrame(overlay, FaceFrame(mc_newRecord.friends[k], true));
    }
    for (int32_t k = 0; k < kIcons; ++k) {
      sprites->SetAlpha(mc_itemOverlay[k], 0.0f);
      if (!boss) {
        float iconPos[2];
        sprites->GetPositionVec(iconPos, mc_itemIcon[playedRow][k]);
        sprites->SetPositionVec(mc_itemOverlay[k], iconPos);
      }
    }
  }
  const float cursorCentre[2] = {pos[0] + 13.0f, pos[1] + 53.0f};
  mc_cursor->SetPosition(cursorCentre, 0.0f);
  mc_cursor->SetRow(mc_cursorRow);
  mc_cursor->Open(true, false);
}

// Stores the look as one byte with the sprite: 1 lets prvSetRowAlpha draw it at the full row
// alpha, any other value at half.
void SCSSP_MenuCtrl::prvSetShown(NTLSPRITEID id, uint8_t shown) {
  if (NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl()) sprites->SetExData(id, &shown, 1);
}

// Sets the alpha of a whole row, used for fading in, fading out and revealing a new row. Faces and
// icons without the full look get half, so a row alpha of 0.5 gives them 0.25. A row outside the
// list is ignored.
void SCSSP_MenuCtrl::prvSetRowAlpha(int32_t row, float a) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || row < 0 || row >= kRows) return;
  sprites->SetAlpha(mc_plate[row], a);
  if (row == kRankRows) {
    sprites->SetAlpha(mc_clearMark, a);
    return;
  }
  sprites->SetAlpha(mc_rankIcon[row], a);
  auto byLook = [&](NTLSPRITEID id) {
    const uint8_t* shown = static_cast<const uint8_t*>(sprites->GetExData(id));
    sprites->SetAlpha(id, shown && *shown == 1 ? a : a * 0.5f);
  };
  for (NTLSPRITEID face : mc_face[row]) byLook(face);
  for (NTLSPRITEID icon : mc_itemIcon[row]) byLook(icon);
}

// Finds the row to reveal after the result. The search stops at the first row without a rank,
// leaving out the played one, and accepts it if the row above has rank 0 too. That can only be the
// played row with its old record: ranks 2, 0, 0 with row 1 played give row 2, but an old rank of 3
// in row 1 gives -1.
void SCSSP_MenuCtrl::prvFindNewRow() {
  mc_newRow = -1;
  for (int32_t row = 0; row < kRows; ++row) {
    if (row == mc_playedRow || mc_records[row].rank != 0) continue;
    if (row >= 1 && mc_records[row - 1].rank == 0) mc_newRow = row;
    return;
  }
}

// Runs one frame of the menu. Keys are read in MENU_INPUT alone, so pushes during the fades and
// the result animation have no effect.
int32_t SCSSP_MenuCtrl::Update(NdxiVirtualButtonType* const* keys) {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  if (!sprites || !mc_frame || !mc_cursor) return RESULT_RUNNING;
  NdxSoundMemory* se = GetSoundMemory();
  switch (mc_state) {
    case MENU_OPENING:
      mc_frame->Update();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED) {
        mc_counter = 0;
        mc_state = MENU_FADING_IN;
      }
      break;
    case MENU_FADING_IN: {
      mc_cursor->Update();
      ++mc_counter;
      const float a = mc_counter < kRowFadeSteps ? static_cast<float>(mc_counter) * 0.25f : 1.0f;
      sprites->SetAlpha(mc_title, a);
      if (mc_waitingForScene) prvFindNewRow();
      // The new row and those below it stay at alpha 0 here; prvRankStep fades the new row in
      // later.
      const int32_t fadedRows = mc_newRow >= 0 ? mc_newRow : kRows;
      for (int32_t row = 0; row < fadedRows; ++row) prvSetRowAlpha(row, a);
      // The cursor may take longer than the four fade steps. The counter then runs on, and the
      // alpha above stays at 1.
      if (mc_counter >= kRowFadeSteps && mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_SHOWN)
        mc_state = mc_waitingForScene ? MENU_WAITING : MENU_INPUT;
      break;
    }
    case MENU_WAITING:
      if (!mc_waitingForScene) {
        mc_stepState = STEP_START;
        mc_state = MENU_FRIENDS_STEP;
      }
      break;
    case MENU_FRIENDS_STEP:
      if (prvFriendsStep()) {
        mc_stepState = STEP_START;
        mc_state = MENU_RANK_STEP;
      }
      break;
    case MENU_RANK_STEP:
      if (prvRankStep()) mc_state = MENU_INPUT;
      break;
    case MENU_INPUT:
      if (KeyPushed(keys, MENU_KEY_ENTER)) {
        PlaySe(se, "SE_ENTER", 1.0f);
        mc_state = MENU_CHOSEN;
      } else if (KeyPushed(keys, MENU_KEY_CANCEL)) {
        PlaySe(se, "SE_CANCEL", 1.0f);
        mc_state = MENU_CANCELLED;
      } else if (mc_rowCount >= 2 && (KeyRepeat(keys, MENU_KEY_UP) || KeyRepeat(keys, MENU_KEY_DOWN))) {
        // Going up adds the count less one, which avoids a negative remainder: with 3 rows, up
        // from row 0 gives 2. A list of one row skips this branch and its sound.
        const int32_t step = KeyRepeat(keys, MENU_KEY_UP) ? mc_rowCount - 1 : 1;
        mc_cursorRow = (mc_cursorRow + step) % mc_rowCount;
        mc_cursor->SetRow(mc_cursorRow);
        PlaySe(se, "SE_SELECT", 1.0f);
      }
      break;
    case MENU_CHOSEN:
      mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_BLINKING;
      mc_state = MENU_BLINKING;
      break;
    case MENU_BLINKING:
      // The state stays here, so the chosen row is returned again on later calls. The cursor is no
      // longer updated by this method; UpdateBlink takes over.
      mc_blinking = 1;
      return mc_cursorRow;
    case MENU_CANCELLED:
      mc_cursor->mc_state = A_Menu_CursorCtrl::STATE_CLOSING;
      mc_counter = 0;
      mc_state = MENU_FADING_OUT;
      break;
    case MENU_FADING_OUT: {
      mc_cursor->Update();
      ++mc_counter;
      const float a = mc_counter < kRowFadeSteps ? 1.0f - static_cast<float>(mc_counter) * 0.25f : 0.0f;
      sprites->SetAlpha(mc_title, a);
      for (int32_t row = 0; row < kRows; ++row) prvSetRowAlpha(row, a);
      // The frame closes after both the rows and the cursor are gone, the reverse of the opening
      // order.
      if (mc_counter >= kRowFadeSteps && mc_cursor->mc_state == A_Menu_CursorCtrl::STATE_HIDDEN) {
        mc_frame->Close();
        mc_state = MENU_CLOSING;
      }
      break;
    }
    case MENU_CLOSING:
      mc_frame->Update();
      if (mc_frame->mc_state == A_Menu_FrameCtrl::STATE_FINISHED) mc_state = MENU_CLOSED;
      break;
    case MENU_CLOSED:
      return RESULT_CLOSED;
    default:
      break;
  }
  return RESULT_RUNNING;
}

void SCSSP_MenuCtrl::UpdateBlink() {
  if (mc_blinking && mc_cursor) mc_cursor->Update();
}

// Tests the new record for the rescue, so a friend rescued earlier counts as well. Once anything
// has changed, all rescued faces of the row fade in together.
bool SCSSP_MenuCtrl::prvIsFriendTarget(int32_t k) const {
  return mc_playedRow < kRankRows && mc_records[mc_playedRow].friends[k].present &&
         mc_newRecord.friends[k].rescued;
}

bool SCSSP_MenuCtrl::prvIsItemTarget(int32_t k) const { return mc_playedRow < kRankRows && AllTaken(mc_newRecord, k); }

// Fades the new faces and icons in over the old ones, then swaps the sprites beneath. Returns true
// in the call that reaches STEP_OVER, which is the first call when nothing changed.
bool SCSSP_MenuCtrl::prvFriendsStep() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  const StageMenuRecord& old = mc_records[mc_playedRow];
  switch (mc_stepState) {
    case STEP_START: {
      bool unchanged = old.allHpUpTaken == mc_newRecord.allHpUpTaken && old.allSpUpTaken == mc_newRecord.allSpUpTaken;
      for (int32_t k = 0; k < kFaces; ++k)
        if (old.friends[k].present && old.friends[k].rescued != mc_newRecord.friends[k].rescued) unchanged = false;
      if (unchanged) {
        mc_stepState = STEP_OVER;
      } else {
        PlaySe(GetSoundMemory(), "SE_OPDI_SSSI", 1.0f);
        mc_stepState = 10;
      }
      break;
    }
    case 10: {
      bool done = true;
      auto fadeIn = [&](NTLSPRITEID id) {
        float a = 0.0f;
        sprites->GetAlpha(&a, id);
        // Alpha rises from 0 to 1 in about 20 frames. One sprite short of 1 keeps the phase going;
        // with no targets it ends at once.
        a = std::min(a + 0.05f, 1.0f);
        sprites->SetAlpha(id, a);
        if (a < 1.0f) done = false;
      };
      for (int32_t k = 0; k < kFaces; ++k)
        if (prvIsFriendTarget(k)) fadeIn(mc_faceOverlay[k]);
      for (int32_t k = 0; k < kIcons; ++k)
        if (prvIsItemTarget(k)) fadeIn(mc_itemOverlay[k]);
      if (done) mc_stepState = 11;
      break;
    }
    case 11:
      // The swapped faces and icons take the new look's extra data too, so that a later fade draws them
      // at the full row alpha.
      for (int32_t k = 0; k < kFaces; ++k) {
        if (!prvIsFriendTarget(k)) continue;
        const NTLSPRITEID face = mc_face[mc_playedRow][k];
        sprites->SetFrame(face, FaceFrame(mc_newRecord.friends[k], true));
        sprites->SetAlpha(face, 1.0f);
        prvSetShown(face, 1);
      }
      for (int32_t k = 0; k < kIcons; ++k) {
        if (!prvIsItemTarget(k)) continue;
        const NTLSPRITEID icon = mc_itemIcon[mc_playedRow][k];
        sprites->SetFrame(icon, 0);
        sprites->SetAlpha(icon, 1.0f);
        prvSetShown(icon, 1);
      }
      // The sprites below now have the same look, so taking the overlays away does not show.
      for (NTLSPRITEID overlay : mc_faceOverlay) sprites->SetVisible(overlay, false);
      for (NTLSPRITEID overlay : mc_itemOverlay) sprites->SetVisible(overlay, false);
      mc_stepCounter = 0;
      mc_stepState = 12;
      break;
    case 12:
      // Holds the result for 30 frames before the rank step.
      if (++mc_stepCounter >= 30) mc_stepState = STEP_OVER;
      break;
    default:
      break;
  }
  return mc_stepState == STEP_OVER;
}

// Drops the new rank or clear mark onto the row, lets the overlay burst outwards, and reveals a
// new row if prvFindNewRow found one.
bool SCSSP_MenuCtrl::prvRankStep() {
  NdxgTLSpriteCtrl* sprites = GetScreenSpriteCtrl();
  const NTLSPRITEID overlay = mc_activeOverlay;
  switch (mc_stepState) {
    case STEP_START:
      mc_stepCounter = 0;
      // An equal rank ends the step here, and the phases that reveal a new row are skipped with
      // it.
      mc_stepState = mc_records[mc_playedRow].rank != mc_newRecord.rank ? 10 : STEP_OVER;
      break;
    case 10: {
      ++mc_stepCounter;
      float a = 0.0f;
      sprites->GetAlpha(&a, overlay);
      sprites->SetAlpha(overlay, std::min(a + 0.05f, 1.0f));
      // Takes 20 frames. The last one sets scale and angle outright, so the overlay ends exactly
      // on the icon.
      if (mc_stepCounter < 20) {
        const float t = static_cast<float>(mc_stepCounter) / 20.0f;
        const float scale = Interpolate(10.0f, 1.0f, t, 6);
        sprites->SetScale(overlay, scale, scale);
        sprites->SetAngleDeg(overlay, Interpolate(360.0f, 0.0f, t, 0));
      } else {
        sprites->SetScale(overlay, 1.0f, 1.0f);
        sprites->SetAngleDeg(overlay, 0.0f);
        mc_stepCounter = 0;
        mc_stepState = 11;
      }
      break;
    }
    case 11:
      PlaySe(GetSoundMemory(), "SE_SU3_SSHR", 1.0f);
      // The change happens while the overlay still covers the icon.
      if (mc_playedRow == kRankRows) {
        sprites->SetVisible(mc_clearMark, true);
      } else {
        sprites->SetFrame(mc_rankIcon[mc_playedRow], mc_newRecord.rank);
      }
      mc_stepState = 12;
      break;
    case 12: {
      float a = 0.0f, sx = 0.0f, sy = 0.0f;
      sprites->GetAlpha(&a, overlay);
      sprites->GetScale(&sx, &sy, overlay);
      // The overlay loses 0.1 alpha and grows by 0.3 per frame. Going below 0 ends the phase, and
      // the value is set to 0 before it is stored.
      a -= 0.1f;
      sprites->SetScale(overlay, sx + 0.3f, sx + 0.3f);
      if (a < 0.0f) {
        a = 0.0f;
        mc_stepCounter = 0;
        mc_stepState = 13;
      }
      sprites->SetAlpha(overlay, a);
      break;
    }
    case 13:
      if (++mc_stepCounter >= 45) mc_stepState = 14;
      break;
    case 14:
      if (mc_newRow < 0) {
        mc_stepState = STEP_OVER;
      } else {
        PlaySe(GetSoundMemory(), "SE_SS_APPEAR_NEW_STAGE", 1.0f);
        mc_stepCounter = 0;
        mc_stepState = 15;
      }
      break;
    case 15:
      // Fades the new row in over 15 frames through prvSetRowAlpha, so its faces and icons keep
      // their half or full look.
      if (++mc_stepCounter < 15) {
        prvSetRowAlpha(mc_newRow, static_cast<float>(mc_stepCounter) / 15.0f);
      } else {
        prvSetRowAlpha(mc_newRow, 1.0f);
        mc_stepCounter = 0;
        mc_stepState = 16;
      }
      break;
    case 16:
      if (++mc_stepCounter >= 20) mc_stepState = STEP_OVER;
      break;
    default:
      break;
  }
  return mc_stepState == STEP_OVER;
}

// Init also calls this at its start and after a failure, so it has to cope with a menu that is
// partly built or not built.
void SCSSP_MenuCtrl::Release() {
  for (NTLSPRITEID& id : mc_plate) DeleteScreenSprite(&id);
  DeleteScreenSprite(&mc_title);
  for (NTLSPRITEID& id : mc_rankIcon) DeleteScreenSprite(&id);
  DeleteScreenSprite(&mc_clearMark);
  for (auto& row : mc_face)
    for (NTLSPRITEID& id : row) DeleteScreenSprite(&id);
  for (auto& row : mc_itemIcon)
    for (NTLSPRITEID& id : row) DeleteScreenSprite(&id);
  DeleteScreenSprite(&mc_rankOverlay);
  DeleteScreenSprite(&mc_clearOverlay);
  for (NTLSPRITEID& id : mc_faceOverlay) DeleteScreenSprite(&id);
  for (NTLSPRITEID& id : mc_itemOverlay) DeleteScreenSprite(&id);
  // The sprite behind this id was deleted above under its own name, so the copy is just reset.
  mc_activeOverlay = NTLSPRITEID(-1);
  ReleaseAndDelete(mc_cursor);
  // The base class goes last, after the sprites and the cursor of this class.
  A_WindowBase::Release();
}
