// The pictures a player reads on the first stage, played to through the shipped module with real keys: the
// READY word, the pause menu and its quit confirmation with their rows, and the dance panel with the marks
// entered as arrows. Each is checked by its pixels: the words are whole and in their places, the windows'
// edges show (no picture is cut by the rectangle it is drawn from), and every entered mark is an arrow in
// its direction. The screenshots are kept in the test folder's screens/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CommParam.h"
#include "PlaythroughSteps.h"

namespace {
const uint32_t kInk = 0x202040;

// The width of a text of the placeholders' 5 x 7 font at a scale.
int TextWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }

// The box around the pixels of a rectangle that pass a test; empty (x0 > x1) when none does.
template <class Pass>
ShotRect BoxOf(const ShotRect& r, Pass pass) {
  ShotRect box = {r.x1, r.y1, r.x0 - 1, r.y0 - 1};
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (pass(x, y)) {
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
      }
  return box;
}

// A word of the given width, centred at x, is all there in a box found around its pixels.
void ExpectWord(const ShotRect& box, int width, int centreX, const char* what) {
  EXPECT_NEAR(box.x1 - box.x0 + 1, width, 3) << what;
  EXPECT_NEAR((box.x0 + box.x1) / 2, centreX, 3) << what;
}

// A row's word in ink within the band around its middle y.
void ExpectRow(const ShotPixels& p, int y, const std::string& word, const char* what) {
  const ShotRect box = BoxOf({200, y - 10, 440, y + 10}, [&](int x, int yy) { return p.Is(x, yy, kInk); });
  ExpectWord(box, TextWidth(word, 2), 320, what);
  EXPECT_NEAR(box.y1 - box.y0 + 1, 14, 1) << what;
}

// Colour c lies on the line from (x, y) within two pixels of it along (dx, dy): an edge that may fall on
// either side of a pixel border.
bool EdgeNear(const ShotPixels& p, int x, int y, int dx, int dy, uint32_t c) {
  for (int k = -2; k <= 2; ++k)
    if (p.Is(x + k * dx, y + k * dy, c)) return true;
  return false;
}

// A light menu window on screen at (x0, y0) to (x1, y1), drawn whole: its dark edge on all four sides and
// its light panel just inside them.
void ExpectWindow(const ShotPixels& p, const ShotRect& w, const char* what) {
  const int mx = (w.x0 + w.x1) / 2, my = (w.y0 + w.y1) / 2;
  EXPECT_TRUE(EdgeNear(p, w.x0, my, 1, 0, kMenuPanelEdge) && EdgeNear(p, w.x1, my, 1, 0, kMenuPanelEdge)) << what;
  EXPECT_TRUE(EdgeNear(p, mx, w.y0, 0, 1, kMenuPanelEdge) && EdgeNear(p, mx, w.y1, 0, 1, kMenuPanelEdge)) << what;
  EXPECT_TRUE(p.Is(w.x1 - 6, w.y1 - 14, kMenuPanel) && p.Is(w.x0 + 6, w.y0 + 6, kMenuPanel)) << what;
}

struct MenuRowAt {
  int y;
  const char* word;
};
// A two-row menu window: its edges, each row's word centred on its y, and the cursor on the second row.
void ExpectTwoRowMenu(const ShotPixels& p, const ShotRect& w, const MenuRowAt (&rows)[2], const char* what) {
  ExpectWindow(p, w, what);
  for (const MenuRowAt& row : rows) ExpectRow(p, row.y, row.word, what);
  EXPECT_TRUE(MenuCursorOn(p, rows[1].y) && !MenuCursorOn(p, rows[0].y))
      << what << ": the cursor opens on the second row";
}

// The READY word, drawn additively in a blue white over the stage while the stage stands still: a frame of
// it at full size in the middle, and a frame after it has gone.
struct ReadyShots {
  ShotPixels word{""}, after{""};
};
bool BlueWhite(uint32_t c) { return Red(c) >= 0xB0 && Green(c) >= 0xB0 && Blue(c) >= 0xE8; }
const ShotRect kWordBand = {0, 200, 640, 290};

// The word's first streak across the stage shows as many pixels turning blue white at once; 24 frames on
// the word stands at full size (8 frames of streak each way, then 60 of drift).
ReadyShots WatchReady(Play& p) {
  ReadyShots shots;
  ShotPixels last = p.Frame();
  for (int frame = 0; frame < 900; ++frame) {
    ShotPixels shot = p.Frame();
    int turned = 0;
    for (int y = kWordBand.y0; y < kWordBand.y1 && shot.Valid() && last.Valid(); ++y)
      for (int x = 0; x < 640; ++x) turned += BlueWhite(shot(x, y)) && !BlueWhite(last(x, y));
    if (turned > 800) break;
    if (shot.Valid()) last = std::move(shot);
  }
  p.Run(24);
  shots.word = p.Keep("01-ready.bmp");
  p.Run(100);
  shots.after = p.Frame();
  return shots;
}

// The dance panel's window, translucent over the stage (at 0.8), from (64, 112) to (575, 367), and its
// slots' middles in ring order.
bool Bright(uint32_t c) { return Red(c) >= 0xC8 && Green(c) >= 0xC8 && Blue(c) >= 0xC8; }
const int kSlots[6][2] = {{336, 224}, {361, 250}, {336, 274}, {298, 274}, {275, 250}, {298, 224}};

}  // namespace

TEST(KorvamoScreens, TheReadyWordThePauseMenuAndTheDancePanelShowWholeAndReadable) {
  ModuleRun run("screens");
  const std::vector<uint8_t> marks = SaveANewGame(run.bench.Folder());
  ASSERT_EQ(marks.size(), size_t(kDanceCapsules));
  ASSERT_TRUE(run.Start());
  Play& p = run.play;
  p.Press(VK_RETURN);  // continue
  ASSERT_TRUE(p.RunUntil(ShowsStageMap)) << "the start jingle and the game start lead to the map";
  p.Run(60);  // the map's opening
  p.Press(VK_RETURN);  // the stage menu, its rows coming in
  p.Run(120);
  p.Press(VK_RETURN);  // the first stage

  // READY at full size, drifting in the middle: "READY" at seven pixels a dot, centred at y 240 (the middle
  // of its 512 x 64 picture), where the frame after it shows none of it.
  const ReadyShots ready = WatchReady(p);
  ASSERT_TRUE(ready.word.Valid() && ready.after.Valid());
  const ShotRect word = BoxOf({0, 190, 640, 290}, [&](int x, int y) {
    return BlueWhite(ready.word(x, y)) && !BlueWhite(ready.after(x, y));
  });
  // Where on its drift from 330 to 310 the shot finds it depends on how soon its streak shows against the
  // stage behind it.
  EXPECT_NEAR(word.x1 - word.x0 + 1, TextWidth("READY", 7), 3) << "the READY word";
  const int wordX = (word.x0 + word.x1) / 2;
  EXPECT_TRUE(wordX >= 310 - 3 && wordX <= 330 + 3) << "READY drifts from 330 to 310, not at " << wordX;
  EXPECT_NEAR(word.y1 - word.y0 + 1, 7 * 7, 2);
  EXPECT_NEAR((word.y0 + word.y1) / 2, 240, 3);

  // The pause menu (escape) at (192, 240) to (447, 367), its rows "QUIT" at y 308 and "RESUME" at 338 with
  // the cursor on the second, and the rescued-friends box over it, "FRIENDS" before its number.
  p.Press(VK_ESCAPE);
  p.Run(40);
  const ShotPixels menu = p.Keep("02-pause-menu.bmp");
  ExpectTwoRowMenu(menu, {192, 240, 447, 367}, {{308, "QUIT"}, {338, "RESUME"}}, "the pause window");
  const ShotRect friends = BoxOf({240, 72, 400, 96}, [&](int x, int y) { return menu.Is(x, y, kInk); });
  EXPECT_NEAR(friends.x1 - friends.x0 + 1, TextWidth("FRIENDS", 2), 2);
  EXPECT_TRUE(EdgeNear(menu, 399, 84, 1, 0, kMenuPanelEdge)) << "the friends box's right edge";

  // The first row asks to quit: the confirmation at (192, 142) to (447, 337), "YES" at y 280 and "NO",
  // where its cursor opens, at 310. "NO" resumes the stage.
  p.Press(VK_DOWN);
  p.Run(4);
  p.Press(VK_RETURN);
  p.Run(60);
  const ShotPixels confirm = p.Keep("03-pause-confirmation.bmp");
  ExpectTwoRowMenu(confirm, {192, 142, 447, 337}, {{280, "YES"}, {310, "NO"}}, "the confirmation");
  p.Press(VK_RETURN);
  p.Run(30);

  // Through the stage to its exit door, where up opens the dance panel; five marks entered.
  ASSERT_TRUE(RunToTheStageEnd(p)) << "the player reaches the stage's right end";
  ASSERT_TRUE(WalkToTheDoor(p));
  p.Press(VK_UP);
  p.Run(90);
  for (size_t k = 0; k + 1 < marks.size(); ++k) {
    p.Press(MarkKey(marks[k]));
    p.Run(2);
  }
  const ShotPixels dance = p.Keep("04-dance-marks.bmp");
  // The window whole: its heading "DANCE" at four pixels a dot at y 124 to 151, its first line of help
  // at two pixels a dot, its right edge.
  auto bright = [&](int x, int y) { return Bright(dance(x, y)); };
  ExpectWord(BoxOf({70, 118, 570, 158}, bright), TextWidth("DANCE", 4), 320, "the dance panel's heading");
  ExpectWord(BoxOf({70, 305, 570, 326}, bright), TextWidth("ARROW KEYS: ENTER THE MARKS", 2), 320,
             "the dance panel's help");
  int edge = 0;
  for (int y = 120; y < 360; ++y) edge += Bright(dance(574, y)) || Bright(dance(573, y));
  EXPECT_GT(edge, 230) << "the dance panel's right edge";
  for (size_t k = 0; k + 1 < marks.size(); ++k)
    EXPECT_EQ(ArrowAt(dance, kSlots[k][0], kSlots[k][1]), marks[k] % 4) << "the arrow of mark " << k;
  EXPECT_EQ(ArrowAt(dance, kSlots[5][0], kSlots[5][1]), -1) << "the sixth slot awaits its mark";
  p.Press(MarkKey(marks.back()));
  p.Run(2);
  EXPECT_EQ(run.watcher.Seen().size(), 1u) << "no message during the run";
}
