#pragma once
// The ending's staff roll: a black dimmer fades over the picture, then the credit blocks scroll up the
// screen (faster while enter is held) until the last one settles; earlier blocks wait above the screen.
#include <cstdint>
#include <vector>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"
#include "DirectX/Input/NdxiButtons.h"

class A_StaffRollCtrl : public A_Interface {
 public:
  enum State : int32_t { IDLE = -1, DIMMING = 0, SCROLLING = 1, STOPPING = 2, FINISHED = 2147483647 };

  A_StaffRollCtrl() = default;
  A_StaffRollCtrl(const A_StaffRollCtrl&) = delete;
  A_StaffRollCtrl& operator=(const A_StaffRollCtrl&) = delete;
  ~A_StaffRollCtrl() override { Release(); }

  // The dimmer ("COMM_WHITE") at depth and the credit blocks from the frames of imageName in front of it,
  // all of group; idle. False, with nothing made, when either image or any sprite is missing: the roll is
  // then empty and finishes as soon as it scrolls.
  bool Create(int32_t group, const char* imageName, float depth);
  void Start();
  // One frame; enter (key 0) held speeds it up.
  void Update(NdxiVirtualButtonType* const* keys);
  void Release();

  int32_t GetState() const { return mc_state; }
  NTLSPRITEID GetDimmer() const { return mc_dimmer; }
  const std::vector<NTLSPRITEID>& GetLines() const { return mc_lines; }

 private:
  void prvScroll(float step);

  NTLSPRITEID mc_dimmer;
  std::vector<NTLSPRITEID> mc_lines;  // in scrolling order; the last one settles
  int32_t mc_state = IDLE;
  int32_t mc_counter = 0;
};
