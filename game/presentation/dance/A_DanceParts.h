#pragma once
// One mark slot of the dance panel: its frame, the entered direction, a tinted square for the cursor pulse
// and the judge's flash, and a translucent copy of the icon for the judge's pop. What the slot shows is
// kept in its own fields and only written to the sprites, so it works the same without its images.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_DanceParts : public A_Interface {
 public:
  enum { MODE_NONE = 0, MODE_FLASH = 1, MODE_POP = 2 };

  ~A_DanceParts() override;
  // The four sprites centred at centre, all hidden; false only when the slot's image set is missing (the
  // icon sprites are made all the same).
  bool Create(int32_t group, const float centre[2], float depth);
  // The entered direction's mark code (8 up, 9 right, 10 down, 11 left).
  int32_t GetIcon() const { return mc_icon; }
  void SetIcon(int32_t code);
  void ShowSlot();
  void HideAll();
  void StartFlash(int32_t delay);
  void StartPop();
  void Update(bool isCursor, bool isEntered);

  NTLSPRITEID slotSprite;
  NTLSPRITEID highlightSprite;
  NTLSPRITEID iconSprite;
  NTLSPRITEID ghostSprite;
  int32_t phase = 0;
  int32_t counter = 0;
  int32_t pulseAngle = 0;
  int32_t delay = 0;
  int32_t mode = MODE_NONE;

 private:
  void prvDeleteSprites();
  void prvFlashStep();
  void prvPopStep();
  void prvSetHighlightShown(bool shown);
  void prvSetHighlightAlpha(float alpha);

  int32_t mc_icon = 8;
  float mc_highlightAlpha = 0.0f;
  bool mc_highlightShown = false;
  bool mc_slotShown = false;
};
