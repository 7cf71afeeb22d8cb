#include "PlaythroughSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BootDialogIds.h"
#include "CommParam.h"
#include "GameCommon.h"
#include "KeyInput.h"
#include "SaveGame.h"
#include "StageInfo.h"

int StartGame(const SeenDialog& seen) { return seen.HasButton(IDC_BOOT_KEYCONFIG) ? IDC_BOOT_START : IDOK; }

View Look(const ShotPixels& p) {
  View v;
  if (!p.Valid()) return v;
  const ShotSpot player = PlayerSpot(p);
  v.playerX = player.x;
  v.playerY = player.y;
  int run = 0;
  for (int x = 0; x <= 640; ++x) {
    const uint32_t c = x < 640 ? p(x, 476) : 0;
    if (IsGapColour(c)) {
      ++run;
    } else {
      // A gap the screen's right edge cuts shows its left edge all the same, one its left edge cuts its
      // right edge.
      if (run == x && run >= 8 && x < 640) {
        v.cutPitEnd = x;
      } else if (run >= 40 || (x == 640 && run >= 8)) {
        v.pits.push_back(x - run);
      }
      run = 0;
    }
  }
  v.switches = SwitchSigns(p);
  return v;
}

std::vector<int> SwitchSigns(const ShotPixels& p) {
  // On each row, the runs of the disc's red and its arrow's white that begin and end in red and are as
  // wide as the disc's widest rows (19, and 21 across its middle with the rim's points).
  struct Run {
    int y, middle;
  };
  std::vector<Run> runs;
  const auto disc = [&p](int x, int y) { return p.Is(x, y, kSwitchRed) || p.Is(x, y, 0xFFFFFF); };
  for (int y = 64; y < 470; ++y)
    for (int x = 0; x < 640;) {
      if (!disc(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < 640 && disc(end + 1, y)) ++end;
      if (end - x + 1 >= 19 && end - x + 1 <= 21 && p.Is(x, y, kSwitchRed) && p.Is(end, y, kSwitchRed))
        runs.push_back({y, (x + end) / 2});
      x = end + 1;
    }
  // A disc: such runs on kDiscRows rows in a row, their middles within a pixel of each other.
  const int kDiscRows = 7;
  std::vector<int> signs;
  for (const Run& first : runs) {
    int rows = 1;
    for (int y = first.y + 1; rows < kDiscRows; ++y, ++rows) {
      const bool found = std::any_of(runs.begin(), runs.end(),
                                     [&](const Run& r) { return r.y == y && std::abs(r.middle - first.middle) <= 1; });
      if (!found) break;
    }
    const bool known = std::any_of(signs.begin(), signs.end(), [&](int s) { return std::abs(s - first.middle) < 16; });
    if (rows == kDiscRows && !known) signs.push_back(first.middle);
  }
  return signs;
}

int PitAhead(const View& v) {
  for (int pit : v.pits)
    if (pit > v.playerX) return pit;
  return -1;
}

int GroundTop(const ShotPixels& p, int x) {
  const int solid = std::max(0, x - 100);
  int earth = 479;
  while (earth > 200 && IsEarthColour(p(solid, earth - 1))) --earth;
  return earth - 32;
}

bool ItemLiesAt(const ShotPixels& p, int x, bool goldOnly) {
  const int groundTop = GroundTop(p, x);
  int drop = 0;
  for (int y = groundTop - 40; y < groundTop; ++y)
    for (int cx = std::max(0, x - 24); cx < std::min(640, x + 24); ++cx) {
      const uint32_t c = p(cx, y);
      const int r = Red(c), g = Green(c), b = Blue(c);
      drop += (r >= 0xC0 && g >= 0x90 && b <= 0x60) || (!goldOnly && b >= 0xC0 && r <= 0x60);
    }
  return drop >= 30;
}

bool ModuleRun::Start() {
  if (!bench.Load() || bench.Init() != 0) return false;
  play.Run(150);
  bench.Activate();
  return true;
}

void Play::Run(int frames) {
  for (int i = 0; i < frames; ++i) {
    ASSERT_EQ(bench.RunToEnd(1), -1);
    ++framesRun;
  }
}

bool Play::RunUntil(bool (*shows)(const ShotPixels&), DWORD limitMs) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < limitMs;) {
    if (shows(Frame())) return true;
    Run(9);
  }
  return false;
}

void Play::Press(WORD key) {
  ASSERT_TRUE(SendKey(key, true));
  Run(1);
  ASSERT_TRUE(SendKey(key, false));
  Run(1);
}

std::string Play::Shot() {
  bench.ScreenShot();
  Run(1);
  char name[40];
  std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", shots);
  const std::string path = bench.Folder().File(name);
  // A frame in which a scene is being set up draws nothing, and the shot waits for the next that does.
  for (int i = 0; i < 5 && !std::filesystem::exists(path); ++i) Run(1);
  if (std::filesystem::exists(path)) ++shots;
  return path;
}

ShotPixels Play::Keep(const char* name) {
  const std::string path = Shot();
  std::filesystem::copy_file(path, folder / name, std::filesystem::copy_options::overwrite_existing);
  return ShotPixels(path);
}

ShotPixels Play::Frame() {
  const std::string path = Shot();
  ShotPixels pixels(path);
  std::filesystem::remove(path);
  return pixels;
}

void WriteWindowModeSettings(const TempFolder& folder) {
  const std::string ini = "[System]\r\nBootWin=1\r\nTexFmt=1\r\n";
  WriteBytes(folder.File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
}

std::vector<uint8_t> SaveANewGame(const TempFolder& folder) {
  CommParamType record;
  std::vector<uint8_t> marks;
  if (!record.Init() || !LoadStageInfo(record, folder.File("GameData/").c_str()) ||
      !SaveGame(record, folder.Dir().c_str()))
    return marks;
  for (const StageItem& capsule : record.stages[0].lists[kListDance]) marks.push_back(capsule.value);
  return marks;
}

WORD MarkKey(uint8_t mark) {
  const WORD keys[kDanceMarks] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT};
  return keys[mark % kDanceMarks];
}

int ArrowAt(const ShotPixels& p, int x, int y) {
  const int along[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  int found = -1;
  for (int d = 0; d < 4; ++d) {
    const int ax = x + 5 * along[d][0], ay = y + 5 * along[d][1];
    const int sx = 5 * along[d][1], sy = 5 * along[d][0];
    if (p.Is(ax + sx, ay + sy, 0xFFFFFF) && p.Is(ax - sx, ay - sy, 0xFFFFFF)) {
      if (found >= 0) return -1;
      found = d;
    }
  }
  return found;
}

bool DanceToTheClear(Play& p, const std::vector<uint8_t>& marks) {
  const std::string save = p.bench.Folder().File(kSaveFileName);
  auto written = [&save] {
    return std::filesystem::exists(save) ? std::filesystem::last_write_time(save) : std::filesystem::file_time_type();
  };
  const auto before = written();
  p.Press(VK_UP);  // operate the door
  p.Run(90);       // the dance panel opens
  p.Keep("06-dance-panel.bmp");
  for (uint8_t mark : marks) {
    p.Press(MarkKey(mark));
    p.Run(2);
  }
  p.Keep("07-dance-entered.bmp");
  for (const DWORD start = GetTickCount(); written() == before && GetTickCount() - start < 60000;) p.Run(1);
  if (written() == before) return false;
  p.Run(400);  // back on the map
  return true;
}

bool ReadTheSave(const TempFolder& folder, CommParamType* record) {
  return record->Init() && LoadStageInfo(*record, folder.File("GameData/").c_str()) &&
         LoadGame(*record, folder.Dir().c_str());
}

// The jump key goes down at the edge of a gap (late enough that the platforms over the ground do not cut
// the jump short), and the player hops and swings wherever no gap is near.
bool RunRight(Play& p, const std::function<bool(const View&)>& done) {
  if (!SendKey(VK_RIGHT, true)) return false;
  int jumpHeld = 0;
  bool swing = true;
  View v;
  for (int frame = 0; frame < 3000; ++frame) {
    if (done(v)) break;
    // The jump key is held for a whole thrust and let go for a frame: a push in the air does nothing, the
    // next one on the ground jumps.
    if (jumpHeld > 0) {
      if (++jumpHeld > 14) {
        SendKey('X', false);
        jumpHeld = 0;
      }
    } else if (v.playerX >= 0) {
      bool edge = false, close = false;
      for (int pit : v.pits) {
        const int ahead = pit - v.playerX;
        edge = edge || (ahead >= -4 && ahead <= 14);
        close = close || (ahead > -64 && ahead <= 280);
      }
      if (edge || !close) {
        SendKey('X', true);
        jumpHeld = 1;
      }
      // A swing on the ground stops the run: none where a gap asks for a jump at full speed.
      swing = !close;
    }
    if (swing && frame % 12 == 0) SendKey('Z', true);
    if (frame % 12 == 1) SendKey('Z', false);
    v = p.Probe();
  }
  SendKey('Z', false);
  SendKey('X', false);
  SendKey(VK_RIGHT, false);
  return done(v);
}

bool RunToTheStageEnd(Play& p) {
  return RunRight(p, [](const View& v) { return v.playerX > 440; });
}

// With the camera at the stage's right end the door stands at a fixed place on screen.
bool WalkToTheDoor(Play& p) {
  const int kDoorX = 448;
  p.Run(60);
  View v = p.Probe();
  for (int attempt = 0; attempt < 4 && std::abs(v.playerX - kDoorX) > 12; ++attempt) {
    const WORD key = v.playerX > kDoorX ? VK_LEFT : VK_RIGHT;
    const int side = v.playerX > kDoorX ? 1 : -1;
    SendKey(key, true);
    for (int frame = 0; frame < 200 && v.playerX >= 0 && (v.playerX - kDoorX) * side > 10; ++frame) v = p.Probe();
    SendKey(key, false);
    p.Run(20);
    v = p.Probe();
  }
  p.Run(20);
  v = p.Probe();
  return std::abs(v.playerX - kDoorX) <= 24;
}
