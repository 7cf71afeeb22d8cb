// "tut.nbn": the eight manual pages. Each teaches one thing with the keys drawn as key caps, the HUD's
// symbols as the stage draws them, and words large enough to read at 640 x 480. The keys are those the
// game reads: the arrow keys, X, Z, C, A, S, enter and escape.
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "AssetTables.h"
#include "Banks.h"
#include "CapsuleArt.h"
#include "Icons.h"
#include "Pictures.h"
#include "Signs.h"

namespace {

const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kGround = 0xFF1C2448u;
const uint32_t kBand = 0xFF303C70u;
const uint32_t kHint = 0xFFB0C0E0u;
const uint32_t kCap = 0xFFE0E0E8u;
const uint32_t kCapShade = 0xFF8088A0u;
const uint32_t kCapInk = 0xFF202030u;
const int kPages = 8;
// The screen shows the picture's top left 640 x 480.
const int kWidth = 640, kHeight = 480;
const int kLeft = 24, kRight = 616;
const int kCapSize = 44;

// Words broken into lines no wider than width at the scale.
std::vector<std::string> Lines(const std::string& text, int width, int scale) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string word;
  while (in >> word) {
    if (!lines.empty() && Canvas::TextWidth(lines.back() + " " + word, scale) <= width) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

// Text broken into lines: at the scale, or (0) at three pixels a dot when it takes at most two lines so, else
// at two. Returns the y below it.
int Say(Canvas& c, int x, int y, int width, const std::string& text, uint32_t argb = kWhite, int scale = 0) {
  if (scale == 0) scale = Lines(text, width, 3).size() <= 2 ? 3 : 2;
  for (const std::string& line : Lines(text, width, scale)) {
    c.DrawText(x, y, line, argb, scale);
    y += (Canvas::kGlyphHeight + 3) * scale;
  }
  return y;
}

// A key cap: the arrows as arrows ("UP", "RIGHT", "DOWN", "LEFT"), other keys by their name; returns its
// width.
int KeyCap(Canvas& c, int x, int y, const std::string& key) {
  static const char* const kArrows[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
  int arrow = -1;
  for (int d = 0; d < 4; ++d) arrow = key == kArrows[d] ? d : arrow;
  const int s = key.size() == 1 ? 4 : 3;
  const int w = arrow < 0 && key.size() > 1 ? Canvas::TextWidth(key, s) + 20 : kCapSize;
  c.FillRect(x, y + 4, w, kCapSize - 4, kCapShade);
  c.FillRect(x, y, w, kCapSize - 4, kCap);
  if (arrow >= 0) {
    DrawArrow(c, x + w / 2, y + (kCapSize - 4) / 2, 28, arrow, kCapInk);
  } else {
    c.DrawText(x + (w - Canvas::TextWidth(key, s)) / 2, y + (kCapSize - 4 - Canvas::kGlyphHeight * s) / 2, key,
               kCapInk, s);
  }
  return w;
}

// A row of key caps and what they do; returns the y below it.
int KeyRow(Canvas& c, int y, const std::vector<std::string>& keys, const std::string& text,
           int width = kRight - kLeft) {
  int x = kLeft;
  for (const std::string& key : keys) x += KeyCap(c, x, y, key) + 6;
  const int textX = std::max(x + 10, kLeft + 120);
  const int end = Say(c, textX, y + 8, kLeft + width - textX, text);
  return std::max(end, y + kCapSize) + 12;
}

// A row led by a symbol of the stage drawn 40 pixels square.
int SymbolRow(Canvas& c, int y, const std::function<void(Canvas&, int, int, int)>& symbol, const std::string& text,
              int width = kRight - kLeft) {
  symbol(c, kLeft, y - 4, 48);
  const int textX = kLeft + 120;
  const int end = Say(c, textX, y + 8, kLeft + width - textX, text);
  return std::max(end, y + 40) + 12;
}

void Page(Canvas& c, int number, const std::string& heading) {
  c.FillRect(0, 0, kWidth, kHeight, kGround);
  c.FillRect(0, 0, kWidth, 64, kBand);
  c.DrawText(kLeft, 15, heading, kWhite, Canvas::TextWidth(heading, 5) <= 500 ? 5 : 4);
  const std::string count = std::to_string(number) + "/" + std::to_string(kPages);
  c.DrawText(kRight - Canvas::TextWidth(count, 3), 22, count, kHint, 3);
  const std::string next = number < kPages ? "ENTER: NEXT PAGE    ESCAPE: BACK TO THE TITLE"
                                           : "ENTER OR ESCAPE: BACK TO THE TITLE";
  c.DrawText((kWidth - Canvas::TextWidth(next, 2)) / 2, kHeight - 26, next, kHint, 2);
}

void Symbol(Canvas& c, int x, int y, int size, uint32_t kind) {
  Canvas icon(uint32_t(size), uint32_t(size), 0);
  DrawItemIcon(icon, "GM_ITEM_ICON_SET", kind);
  c.Over(icon, x, y);
}

std::function<void(Canvas&, int, int, int)> Item(uint32_t kind) {
  return [kind](Canvas& c, int x, int y, int size) { Symbol(c, x, y, size, kind); };
}

// The HUD's ring of six mark slots centred at (cx, cy), the marks found so far as arrows, the others as
// sockets, and the order to read them in beside each.
void Ring(Canvas& c, int cx, int cy, const std::vector<int>& marks) {
  // The HUD's slot centres about the ring's middle, three times as far.
  static const int kAt[6][2] = {{37, -56}, {79, 0}, {37, 56}, {-37, 56}, {-79, 0}, {-37, -56}};
  for (int k = 0; k < 6; ++k) {
    const int x = cx + kAt[k][0], y = cy + kAt[k][1];
    c.FillEllipse(x, y, 24, 24, kWhite);
    c.FillEllipse(x, y, 20, 20, kGround);
    if (marks[size_t(k)] >= 0) DrawArrow(c, x, y, 30, marks[size_t(k)], 0xFFFFE040u);
    const std::string order = std::to_string(k + 1);
    const int ox = x + kAt[k][0] * 5 / 8, oy = y + kAt[k][1] * 5 / 8;
    c.DrawText(ox - Canvas::TextWidth(order, 3) / 2, oy - 10, order, kHint, 3);
  }
}

void Page1(Canvas& c) {
  Page(c, 1, "MOVING");
  int y = 90;
  y = KeyRow(c, y, {"LEFT", "RIGHT"}, "RUN LEFT AND RIGHT");
  y = KeyRow(c, y, {"X"}, "JUMP. A FALL INTO A GAP COSTS A LIFE");
  y = KeyRow(c, y, {"Z"}, "STRIKE WITH THE SWORD");
  y = KeyRow(c, y, {"UP"}, "WORK CAPSULES, SAVE POINTS AND THE EXIT DOOR");
  KeyRow(c, y, {"ESC"}, "PAUSE");
}

void Page2(Canvas& c) {
  Page(c, 2, "ENEMIES AND KEYS");
  int y = 90;
  y = KeyRow(c, y, {"Z"}, "STRIKE ENEMIES. TOUCHING ONE HURTS");
  y = SymbolRow(c, y, Item(6), "DEFEATED ENEMIES DROP KEYS AND COINS: WALK OVER THEM");
  y = SymbolRow(c, y, [](Canvas& p, int x, int top, int) { DrawArrow(p, x + 20, top + 20, 36, 1, 0xFFFFE040u); },
                "ENEMIES COME BACK AFTER A WHILE: FIGHT AGAIN");
  Say(c, kLeft, y, kRight - kLeft, "THE KEYS YOU HOLD ARE COUNTED AT THE TOP RIGHT OF THE SCREEN, BESIDE THE KEY", kHint);
}

void Page3(Canvas& c) {
  Page(c, 3, "CAPSULES");
  // A capsule twice its size at the right, its switch named.
  Canvas capsule(128, 128, 0);
  DrawCapsuleFigure(capsule, 0, 0);
  c.Over(capsule.Enlarged(2), kRight - 256, 78);
  c.DrawText(kRight - 80, 78 + 256 + 6, "SWITCH", kHint, 2);
  const int width = kRight - 270 - kLeft;
  int y = 100;
  y = SymbolRow(c, y, Item(6), "A DANCE, HP OR FRIEND CAPSULE TAKES ONE KEY", width);
  y = KeyRow(c, y, {"UP"}, "AT THE SWITCH OPENS IT", width);
  y = SymbolRow(c, y, Item(8), "SIX HOLD THE DANCE MARKS", width);
  Say(c, kLeft, std::max(y, 372), kRight - kLeft, "NO KEY? THEN UP DOES NOTHING: DEFEAT AN ENEMY FOR ONE",
      kHint);
}

void Page4(Canvas& c) {
  Page(c, 4, "THE DANCE MARKS");
  const int y = Say(c, kLeft, 84, kRight - kLeft,
                    "EVERY MARK YOU TAKE SHOWS IN ITS OWN SLOT OF THE RING AT THE TOP OF THE SCREEN");
  Ring(c, 150, y + 110, {1, 2, -1, 0, -1, 3});
  Say(c, 300, y + 40, kRight - 300, "READ IT CLOCKWISE FROM THE TOP RIGHT SLOT");
  Say(c, 300, y + 140, kRight - 300, "AN EMPTY SLOT: A MARK STILL HIDDEN IN A CAPSULE", kHint);
}

void Page5(Canvas& c) {
  Page(c, 5, "THE EXIT DOOR");
  int y = 84;
  y = KeyRow(c, y, {"UP"}, "AT THE DOOR OPENS THE DANCE PANEL");
  y = KeyRow(c, y, {"UP", "RIGHT", "DOWN", "LEFT"}, "ENTER THE SIX MARKS IN THE RING'S ORDER");
  y = KeyRow(c, y, {"ESC"}, "STEPS BACK ONE MARK");
  y = Say(c, kLeft, y, kRight - kLeft, "THE RIGHT ORDER CLEARS THE STAGE.");
  Say(c, kLeft, y, kRight - kLeft, "A WRONG ORDER DROPS A WASHTUB ON YOUR HEAD!", 0xFFFFB060u);
}

void Page6(Canvas& c) {
  Page(c, 6, "SAVE POINTS");
  int y = 90;
  y = KeyRow(c, y, {"UP"}, "AT A SAVE POINT LIGHTS IT");
  y = Say(c, kLeft, y, kRight - kLeft, "AFTER A MISS YOU START AGAIN AT THE LAST SAVE POINT YOU LIT");
  y = SymbolRow(c, y + 14, [](Canvas& p, int x, int top, int size) { DrawHeartSymbol(p, x, top, size, 0xFFE03040u); },
                "A MISS COSTS A LIFE. NO LIVES LEFT: GAME OVER");
  SymbolRow(c, y, Item(12), "HEARTS FROM CAPSULES RESTORE HP");
}

void Page7(Canvas& c) {
  Page(c, 7, "SPECIALS");
  int y = 90;
  y = KeyRow(c, y, {"C"}, "USES THE SELECTED SPECIAL SKILL");
  y = KeyRow(c, y, {"A", "S"}, "SELECT ANOTHER SPECIAL");
  y = SymbolRow(c, y, Item(3), "A SPECIAL COSTS SP: THE YELLOW GAUGE UNDER YOUR HP");
  Say(c, kLeft, y, kRight - kLeft, "THE SPECIALS YOU HAVE SHOW UNDER YOUR FACE. A DIM ONE CANNOT BE USED NOW", kHint);
}

void Page8(Canvas& c) {
  Page(c, 8, "THE TOP OF THE SCREEN");
  int y = 90;
  y = SymbolRow(c, y, [](Canvas& p, int x, int top, int size) { DrawHeartSymbol(p, x, top, size, 0xFFE03040u); },
                "YOUR LIVES, BESIDE YOUR FACE");
  y = Say(c, kLeft, y - 4, kRight - kLeft, "UNDER IT YOUR HP, GREEN, AND YOUR SP, YELLOW", kHint) + 12;
  y = SymbolRow(c, y, Item(6), "KEYS");
  y = SymbolRow(c, y, Item(0), "COINS");
  SymbolRow(c, y, [](Canvas& p, int x, int top, int) { p.DrawText(x, top + 12, "TIME", kWhite, 3); },
            "SECONDS LEFT: CLEAR THE STAGE BEFORE THEY RUN OUT");
}

void DrawPage(Canvas& c, const std::string& name, uint32_t) {
  static const std::function<void(Canvas&)> kPageArt[kPages] = {Page1, Page2, Page3, Page4,
                                                                Page5, Page6, Page7, Page8};
  kPageArt[(name.back() - '0') % kPages](c);
}

}  // namespace

BuiltBank BuildTutorialBank() {
  std::vector<SpriteArt> pages;
  for (const AssetNameEntry& row : kTutorialTable) pages.push_back(Image(row.name, 1024, 512, 1, DrawPage));
  return BuildAssetBank("tut.nbn", kTutorialTable, std::size(kTutorialTable), pages);
}
