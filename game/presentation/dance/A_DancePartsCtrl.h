#pragma once
// The dance panel opened at the stage's exit door: a translucent window with six mark slots in a ring. The
// player enters six directions with the menu keys (cancel steps back, or leaves from the first slot); the
// panel then flashes and pops the marks and compares them with the stage's expected marks.
#include <cstdint>
#include <vector>

#include "A_Core.h"
#include "A_DanceParts.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

struct NdxiVirtualButtonType;

class A_DancePartsCtrl : public A_Core {
 public:
  enum { STATE_CLOSED = 0, STATE_OPENING = 1, STATE_INPUT = 2, STATE_JUDGING = 3, STATE_CLOSING = 4 };
  enum { RESULT_NONE = 0, RESULT_CANCELLED = 1, RESULT_WRONG = 2, RESULT_RIGHT = 3 };
  enum { kMaxMarks = 6 };

  ~A_DancePartsCtrl() override;
  // The window and count slots (at most six, the ring's places); expected points at one code per mark and
  // must outlive the panel. False when the window's image set is missing or a slot cannot be allocated.
  bool Create(int32_t group, const int32_t* expected, int32_t count, float depth);
  void Open();
  // One frame; reads the pushed flags of keys 1 (cancel) to 5 (up, down, left, right) of the 17.
  void FrameMove(NdxiVirtualButtonType* const* keys);
  // 0 while a run is going on; then 1 cancelled, 2 wrong or 3 right until the next Open.
  int32_t GetResult() const;
  const std::vector<A_DanceParts*>& GetMarks() const { return marks; }
  void Release() override;

  NTLSPRITEID panelSprite;
  std::vector<A_DanceParts*> marks;
  const int32_t* expected = nullptr;
  int32_t markCount = 0;
  int32_t state = STATE_CLOSED;
  int32_t result = RESULT_NONE;
  int32_t step = 0;
  int32_t counter = 0;
  int32_t cursor = 0;

 private:
  void prvOpening();
  void prvInput(NdxiVirtualButtonType* const* keys);
  void prvJudging();
  void prvClose();
  bool prvAnyMarkBusy() const;
  void prvSetPanelScale(float sy);
};
