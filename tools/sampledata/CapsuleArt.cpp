#include "CapsuleArt.h"

#include <string>

#include "GameCommon.h"
#include "Icons.h"
#include "Signs.h"

namespace {
const uint32_t kInside = 0xFF101828u;
const uint32_t kMetal = 0xFF404850u;
const uint32_t kGlass = 0x70A0D8FFu;
const uint32_t kGlassRim = 0xFFC0E0F0u;
const uint32_t kPlate = 0xFFF0E8C0u;
// The front's glass in the front picture: it covers the back's inside down to the back's bottom edge.
const int kGlassLeft = 4, kGlassWidth = 56, kGlassHeight = 72;

// The switch's button (the up arrow that works it), its post and an empty plate below the button.
void DrawSwitchPost(Canvas& c) {
  c.FillRect(13, 28, 6, 36, kMetal);
  c.FillRect(6, 60, 20, 4, kMetal);
  c.FillRect(1, 1, 30, 26, 0xFF303038u);
  c.FillEllipse(16, 14, 10, 10, 0xFFE03030u);
  DrawArrow(c, 16, 14, 13, 0, 0xFFFFFFFFu);
  c.FillRect(3, 31, 26, 22, kPlate);
}
}  // namespace

DrawFrame CapsuleBack(uint32_t argb) {
  return [argb](Canvas& c, const std::string&, uint32_t) {
    c.FillEllipse(64, 48, 36, 26, argb);
    c.FillRect(28, 48, 73, 70, argb);
    c.FillEllipse(64, 56, 28, 18, kInside);
    c.FillRect(36, 56, 57, 62, kInside);
    c.FillRect(20, 116, 89, 12, kMetal);
    c.FillEllipse(48, 34, 7, 3, 0xFFD8E4F0u);  // a shine on the shell
  };
}

void DrawCapsuleFront(Canvas& c, const std::string&, uint32_t frame) {
  const int top = -18 * int(frame);  // the opening slides the door up into the shell
  c.FillRect(kGlassLeft, top, kGlassWidth, kGlassHeight, kGlass);
  c.FillRect(kGlassLeft, top, kGlassWidth, 2, kGlassRim);
  c.FillRect(kGlassLeft, top, 2, kGlassHeight, kGlassRim);
  c.FillRect(kGlassLeft + kGlassWidth - 2, top, 2, kGlassHeight, kGlassRim);
  c.FillRect(kGlassLeft, top + kGlassHeight - 2, kGlassWidth, 2, kGlassRim);
  for (int k = 0; k < 14; ++k) c.FillRect(kGlassLeft + 10 + k, top + 30 - k * 2, 3, 2, 0xA0FFFFFFu);  // a glint
}

void DrawKeySwitch(Canvas& c, const std::string&, uint32_t) {
  DrawSwitchPost(c);
  DrawKeySymbol(c, 5, 30, 22);
}

void DrawFriendSwitch(Canvas& c, const std::string&, uint32_t frame) {
  DrawSwitchPost(c);
  const std::string count = std::to_string(GetRequiredFriendCount(int32_t(frame)));
  Canvas face(12, 12, 0);
  DrawFriendFace(face, "", 0);
  c.Over(face, 10, 31);
  c.DrawText(16 - Canvas::TextWidth(count) / 2, 44, count, 0xFF202040u);
}

void DrawCapsuleFigure(Canvas& c, int x, int y) {
  Canvas back(128, 128, 0), front(64, 128, 0), button(32, 64, 0);
  CapsuleBack(0xFF5878A0u)(back, "", 0);
  DrawCapsuleFront(front, "", 0);
  DrawKeySwitch(button, "", 0);
  c.Over(back, x, y);
  c.Over(front, x + 32, y + 54, 128 - 54);
  c.Over(button, x + 96, y + 64);
}
