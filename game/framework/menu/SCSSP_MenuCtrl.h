#pragma once
// The stage select's menu of one world's nine stages: name plates, ranks (a clear mark for the boss), the
// faces of the friends to rescue and the icons of the HP-up and SP-up sets. Coming back from a stage it
// first shows the played row as it was, then animates what changed and fades in a newly reached row.
#include <cstdint>

#include "A_WindowBase.h"
#include "CommParam.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_Menu_CursorCtrl;
struct NdxiVirtualButtonType;

class SCSSP_MenuCtrl : public A_WindowBase {
 public:
  enum { kRows = 9, kRankRows = 8, kFaces = 3, kIcons = 2 };
  enum { RESULT_RUNNING = -1, RESULT_CLOSED = -2 };

  ~SCSSP_MenuCtrl() override { SCSSP_MenuCtrl::Release(); }

  // Every sprite and the cursor; false, with everything released, when an image is missing.
  bool Init(int32_t group, float depth);
  // Fills the rows and starts the fade-in. With oldRecord, the played row shows it until the change
  // animation, which waits for the owner to clear mc_waitingForScene.
  void Open(const StageMenuRecord records[kRows], const float pos[2], int32_t world, int32_t reachedRow,
            int32_t startRow, const StageMenuRecord* oldRecord, int32_t playedRow);
  // One frame with the key states, or none (null): -1 while running, the chosen row on every call once
  // chosen, -2 once closed after cancel.
  int32_t Update(NdxiVirtualButtonType* const* keys);
  // The chosen row's cursor blink; the owner calls it every frame.
  void UpdateBlink();
  void Release() override;

  NTLSPRITEID mc_plate[kRows];
  NTLSPRITEID mc_title;
  NTLSPRITEID mc_rankIcon[kRankRows];
  NTLSPRITEID mc_clearMark;
  NTLSPRITEID mc_face[kRankRows][kFaces];
  NTLSPRITEID mc_itemIcon[kRankRows][kIcons];
  NTLSPRITEID mc_rankOverlay;
  NTLSPRITEID mc_clearOverlay;
  NTLSPRITEID mc_faceOverlay[kFaces];
  NTLSPRITEID mc_itemOverlay[kIcons];
  NTLSPRITEID mc_activeOverlay;
  StageMenuRecord mc_records[kRows];
  int32_t mc_playedRow = 0;
  StageMenuRecord mc_newRecord;
  int32_t mc_newRow = -1;
  int32_t mc_counter = 0;
  A_Menu_CursorCtrl* mc_cursor = nullptr;
  int32_t mc_cursorRow = 0;
  int32_t mc_rowCount = 0;
  int32_t mc_stepState = 0;
  int32_t mc_stepCounter = 0;
  uint8_t mc_blinking = 0;
  uint8_t mc_waitingForScene = 0;

 private:
  bool prvCreateSprites(int32_t group, float depth);
  // Plate and rank (clear mark) at a; faces and icons at a, or half of it when not rescued or not taken.
  void prvSetRowAlpha(int32_t row, float a);
  void prvFindNewRow();
  void prvSetShown(NTLSPRITEID id, uint8_t shown);
  // One frame of each step of the change animation; true once the step is over.
  bool prvFriendsStep();
  bool prvRankStep();
  bool prvIsFriendTarget(int32_t k) const;
  bool prvIsItemTarget(int32_t k) const;

  float mc_pos[2] = {0, 0};
};
