#pragma once
// The manual: eight pages shown one after the other, each zooming in from five times its size (fading in
// from the second page on). Enter turns the page, cancel or enter on the last page returns to the title.
#include <cstdint>

#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "WPGM006_SceneBase.h"

class NActSeqCtrl;

class SC_Tutorial : public WPGM006_SceneBase {
 public:
  enum { kPageCount = 8 };
  enum { STATE_ZOOMING = 0, STATE_WAITING = 10, STATE_LEAVING = 20, STATE_LEFT = 21 };

  SC_Tutorial() : WPGM006_SceneBase(SCENE_TUTORIAL) {}
  ~SC_Tutorial() override { SC_Tutorial::Release(); }

  bool Init(uint32_t arg) override;
  void Release() override;
  bool Move(ChangeParam* request, int now) override;
  void Update(uint32_t frameState) override;

  NLSPRITEID mc_page[kPageCount];
  NActSeqCtrl* mc_sequence = nullptr;  // the zoom, advanced by this scene alone
  int32_t mc_state = STATE_ZOOMING;
  int32_t mc_pageIndex = 0;  // 0-7, then 8 once the last page has been left
  int32_t mc_player = -1;

 private:
  void prvBuild();
  bool prvStartZoom();
};
