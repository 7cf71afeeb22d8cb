// "tit.nbn": the title picture, its menus and windows. Each menu row is written where the title's cursor
// stands on it.
#include <iterator>
#include <string>

#include "AssetTables.h"
#include "Banks.h"
#include "Pictures.h"
#include "Scenes.h"

namespace {

const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kBlack = 0xFF000000;

void CentredText(Canvas& c, int centreX, int centreY, const std::string& text, uint32_t argb, int scale) {
  c.DrawText(centreX - Canvas::TextWidth(text, scale) / 2, centreY - Canvas::kGlyphHeight * scale / 2, text, argb,
             scale);
}

// The main menus: rows 30 pixels apart from the cursor's first row (image y of its centre) on.
void DrawMenu(Canvas& c, int firstRow, int firstRowY) {
  static const char* const kRows[6] = {"CONTINUE", "NEW GAME", "- LOCKED -", "TUTORIAL", "OPTIONS", "QUIT"};
  const int rows = 6 - firstRow;
  c.FillRect(0, 0, 174, firstRowY + 30 * rows - 8, 0xC0202040);
  for (int r = 0; r < rows; ++r)
    CentredText(c, 86, firstRowY + 30 * r, kRows[firstRow + r], r + firstRow == 2 ? 0xFF808080 : kWhite, 2);
}

void DrawMenu1(Canvas& c, const std::string&, uint32_t) { DrawMenu(c, 1, 13); }
void DrawMenu2(Canvas& c, const std::string&, uint32_t) { DrawMenu(c, 0, 14); }

// Light panels: the option menu and the warning draw their cursors black.
void LightPanel(Canvas& c, int height) {
  c.FillRect(0, 0, int(c.Width()), height, 0xF0E0E0D0);
  c.FillRect(0, 0, int(c.Width()), 1, kBlack);
  c.FillRect(0, height - 1, int(c.Width()), 1, kBlack);
  c.FillRect(0, 0, 1, height, kBlack);
  c.FillRect(int(c.Width()) - 1, 0, 1, height, kBlack);
}

// Rows at image y 81, 130, 177 with level cells 0-3 at x 148, 172, 196, 220; buttons at y 230: the defaults,
// keeping the levels and leaving them unchanged.
void DrawOptionMenu(Canvas& c, const std::string&, uint32_t) {
  LightPanel(c, 256);
  CentredText(c, 128, 30, "OPTIONS", kBlack, 3);
  const char* const labels[3] = {"BGM", "JINGLE", "SE"};
  const int rowY[3] = {81, 130, 177};
  for (int r = 0; r < 3; ++r) {
    c.DrawText(16, rowY[r] - 7, labels[r], kBlack, 2);
    for (int level = 0; level < 4; ++level) {
      const int x = 148 + 24 * level;
      c.FillRect(x - 8, rowY[r] - 12, 16, 24, 0xFF909090);
      CentredText(c, x, rowY[r], std::string(1, char('0' + level)), kWhite, 2);
    }
  }
  // The buttons in the menu rows' letters, each short enough to leave a gap inside the cursor's halves around
  // it (their tips 56, 26 and 68 pixels apart: the cursor's widths there, 72, 42 and 84 pixels between its
  // halves' centres, less 8 at either end, where each 16-pixel half reaches inwards past its centre). The
  // first sets every level full.
  CentredText(c, 54, 230, "FULL", kBlack, 2);
  CentredText(c, 124, 230, "OK", kBlack, 2);
  CentredText(c, 196, 230, "BACK", kBlack, 2);
}

// Yes at image y 76, no at 108.
void DrawWarning(Canvas& c, const std::string&, uint32_t) {
  LightPanel(c, int(c.Height()));
  CentredText(c, 128, 18, "START A NEW GAME", kBlack, 1);
  CentredText(c, 128, 34, "THE SAVED GAME WILL BE LOST", kBlack, 1);
  CentredText(c, 128, 76, "YES", kBlack, 2);
  CentredText(c, 128, 108, "NO", kBlack, 2);
}

}  // namespace

BuiltBank BuildTitleBank() {
  return BuildAssetBank("tit.nbn", kTitleTable, std::size(kTitleTable),
                        {Image("TI_BACK", 640, 480, 1, DrawTitleScene), Image("TI_MENU1", 256, 256, 1, DrawMenu1),
                         Image("TI_MENU2", 256, 256, 1, DrawMenu2),
                         Image("TI_OPTION_MENU", 256, 256, 1, DrawOptionMenu),
                         Image("TI_WARNING_WINDOW", 256, 128, 1, DrawWarning),
                         Image("TI_CURSOR", 16, 32, 1, DrawCursor)});
}
