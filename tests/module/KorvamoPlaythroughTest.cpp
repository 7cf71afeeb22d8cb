// The first sample stage played through the shipped module with real keys, as a player plays it: from the
// title to the stage select and into the stage, over its pits and wall with the sword swinging, through
// the exit door's dance to the clear, the save written, and a second start of the module continuing from
// that save. The player is steered by what each frame's screenshot shows (its green body and the gaps in
// the ground), since the stage's enemies move by a seed taken from the clock. The screenshots of each step
// are kept in the test folder's playthrough/.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BootDialogIds.h"
#include "CommParam.h"
#include "DialogWatcher.h"
#include "GameCommon.h"
#include "KeyInput.h"
#include "ModuleBench.h"
#include "SaveGame.h"
#include "ShotPixels.h"
#include "StageInfo.h"

namespace {
int StartGame(const SeenDialog& seen) { return seen.HasButton(IDC_BOOT_KEYCONFIG) ? IDC_BOOT_START : IDOK; }

// What steering needs of a stage frame: the player's column on screen (-1 while it is not shown) and the
// left edges of the gaps in the ground, where the sky shows through the bottom row.
struct View {
  int playerX = -1;
  std::vector<int> pits;
};

View Look(const ShotPixels& p) {
  View v;
  if (!p.Valid()) return v;
  int64_t sum = 0, count = 0;
  for (int y = 64; y < 470; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t c = p(x, y);
      const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
      if (g > r + 30 && g > b + 30) {
        sum += x;
        ++count;
      }
    }
  v.playerX = count > 100 ? int(sum / count) : -1;
  int run = 0;
  for (int x = 0; x <= 640; ++x) {
    const uint32_t c = x < 640 ? p(x, 476) : 0;
    if (int(c >> 16) > int(c >> 8 & 0xFF) + 10) {
      ++run;
    } else {
      if (run >= 40) v.pits.push_back(x - run);
      run = 0;
    }
  }
  return v;
}

// The folder kept for the screenshots of the steps, beside the test program.
std::filesystem::path ArtefactFolder() {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::filesystem::path folder = std::filesystem::path(exe).parent_path() / "playthrough";
  std::filesystem::create_directories(folder);
  return folder;
}

// A module run driven frame by frame. Frames are paced a little, so that jingles (streamed in real time)
// can end while the scenes wait for them.
class Play {
 public:
  explicit Play(ModuleBench& b) : bench(b) {}
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ASSERT_EQ(bench.RunToEnd(1), -1);
      Sleep(2);
    }
  }
  void Press(WORD key) {
    ASSERT_TRUE(SendKey(key, true));
    Run(1);
    ASSERT_TRUE(SendKey(key, false));
    Run(1);
  }
  // One frame with the game's screenshot of it; the file's path.
  std::string Shot() {
    bench.ScreenShot();
    Run(1);
    char name[40];
    std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", shots++);
    return bench.Folder().File(name);
  }
  // A step's screenshot, also kept as an artefact under name.
  ShotPixels Keep(const char* name) {
    const std::string path = Shot();
    std::filesystem::copy_file(path, ArtefactFolder() / name, std::filesystem::copy_options::overwrite_existing);
    return ShotPixels(path);
  }
  // One frame, read back and its screenshot removed.
  View Probe() {
    const std::string path = Shot();
    const View v = Look(ShotPixels(path));
    std::filesystem::remove(path);
    return v;
  }

  ModuleBench& bench;
  int shots = 0;
};

void WriteWindowModeSettings(const TempFolder& folder) {
  const std::string ini = "[System]\r\nBootWin=1\r\nTexFmt=1\r\n";
  WriteBytes(folder.File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
}

// The stage's dance marks are drawn when a game is set up and are found in its capsules: the run starts
// from a save of a game as a new game sets it up, whose marks the test holds.
std::vector<uint8_t> SaveANewGame(const TempFolder& folder) {
  CommParamType record;
  std::vector<uint8_t> marks;
  if (!record.Init() || !LoadStageInfo(record, folder.File("GameData/").c_str()) ||
      !SaveGame(record, folder.Dir().c_str()))
    return marks;
  for (const StageItem& capsule : record.stages[0].lists[kListDance]) marks.push_back(capsule.value);
  return marks;
}

// Marks 0-3 (up, right, down, left) are entered with the direction keys.
WORD MarkKey(uint8_t mark) {
  const WORD keys[kDanceMarks] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT};
  return keys[mark % kDanceMarks];
}

// The HUD's coin panel at the top right of the stage.
const int kCoinPanel[4] = {576, 20, 640, 60};

// Runs right from the stage's start to its right end, where the camera stops and the player passes the
// door's column on screen. The jump key goes down at the edge of a gap (late enough that the platforms
// over the ground do not cut the jump short), and the player hops and swings wherever no gap is near.
// False if the player never gets there.
bool RunToTheStageEnd(Play& p) {
  if (!SendKey(VK_RIGHT, true)) return false;
  int jumpHeld = 0;
  bool swing = true;
  View v;
  for (int frame = 0; frame < 3000; ++frame) {
    if (v.playerX > 440) break;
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
  return v.playerX > 440;
}

// With the camera at the stage's right end the door stands at a fixed place on screen: the player walks
// there after landing, and stops. False if it does not get there.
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
}  // namespace

TEST(KorvamoPlaythrough, TheFirstStageIsClearedByPlayAndTheNextStartContinuesFromTheSave) {
  const std::filesystem::path savedCopy = ArtefactFolder() / kSaveFileName;
  std::vector<uint8_t> marks;
  ShotPixels firstMap(""), firstMenu("");
  {
    ModuleBench bench;
    WriteWindowModeSettings(bench.Folder());
    marks = SaveANewGame(bench.Folder());
    ASSERT_EQ(marks.size(), size_t(kDanceCapsules));
    ASSERT_TRUE(bench.Load());
    DialogWatcher watcher{StartGame};
    ASSERT_EQ(bench.Init(), 0);
    Play p(bench);
    p.Run(150);  // the first scene's fade, the title and its menu
    bench.Activate();
    p.Keep("01-title.bmp");
    p.Press(VK_RETURN);  // continue
    p.Run(700);          // the start jingle, the game start, the map opening
    firstMap = p.Keep("02-stage-select.bmp");
    p.Press(VK_RETURN);  // the stage menu
    p.Run(60);
    firstMenu = p.Keep("03-stage-menu.bmp");
    EXPECT_TRUE(ShowsStageMap(firstMap));
    EXPECT_TRUE(ShowsStageMenu(firstMenu) && ShowsStageRow(firstMenu, 0) && !ShowsStageRow(firstMenu, 1))
        << "a new game's stage menu lists the first stage alone";
    p.Press(VK_RETURN);  // the first stage
    p.Run(400);          // the change, the set-up, the zoom and READY
    const ShotPixels start = p.Keep("04-stage-start.bmp");
    ASSERT_TRUE(RunToTheStageEnd(p)) << "the player reaches the stage's right end";
    ASSERT_TRUE(WalkToTheDoor(p));
    const ShotPixels atDoor = p.Keep("05-at-the-door.bmp");
    p.Press(VK_UP);  // operate the door
    p.Run(90);       // the dance panel opens
    p.Keep("06-dance-panel.bmp");
    for (uint8_t mark : marks) {
      p.Press(MarkKey(mark));
      p.Run(2);
    }
    p.Keep("07-dance-entered.bmp");
    // The dance, the door, the walk-in and the clear jingle, which plays in real time.
    const std::string save = bench.Folder().File(kSaveFileName);
    const auto planted = std::filesystem::last_write_time(save);
    for (int i = 0; i < 3000 && std::filesystem::last_write_time(save) == planted; ++i) p.Run(1);
    ASSERT_NE(std::filesystem::last_write_time(save), planted) << "the clear writes the save";
    p.Run(400);  // back on the map
    const ShotPixels map = p.Keep("08-stage-select-after-clear.bmp");
    EXPECT_FALSE(map.Differs(firstMap, 0, 0, 640, 40)) << "the stage select's heading";
    EXPECT_TRUE(ShowsStageMenu(map) && ShowsStageRow(map, 1)) << "the stage menu opens with the second stage's row";
    EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";

    CommParamType record;
    ASSERT_TRUE(record.Init());
    ASSERT_TRUE(LoadStageInfo(record, bench.Folder().File("GameData/").c_str()));
    ASSERT_TRUE(LoadGame(record, bench.Folder().Dir().c_str()));
    EXPECT_EQ(record.stages[0].lists[kListExit].at(0).flag, 1) << "the first stage is cleared";
    EXPECT_EQ(FindFirstUnclearedMapPos(&record), 1) << "the next stage is the one to play";
    // The HUD follows the coins: its panel changed over the run exactly when a coin was taken.
    EXPECT_EQ(atDoor.Differs(start, kCoinPanel[0], kCoinPanel[1], kCoinPanel[2], kCoinPanel[3]), record.coins != 0)
        << record.coins << " coins";
    std::printf("%u coins taken\n", record.coins);
    std::filesystem::copy_file(save, savedCopy, std::filesystem::copy_options::overwrite_existing);
  }

  // A second start of the module with that save: the title's continue leads to the map as the clear left it.
  ModuleBench bench;
  WriteWindowModeSettings(bench.Folder());
  std::filesystem::copy_file(savedCopy, bench.Folder().File(kSaveFileName));
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher{StartGame};
  ASSERT_EQ(bench.Init(), 0);
  Play p(bench);
  p.Run(150);
  bench.Activate();
  p.Keep("09-title-again.bmp");
  p.Press(VK_RETURN);
  p.Run(700);
  const ShotPixels map = p.Keep("10-stage-select-continued.bmp");
  EXPECT_FALSE(map.Differs(firstMap, 0, 0, 640, 480)) << "the stage select, the marker on the first stage";
  p.Press(VK_RETURN);
  p.Run(60);
  const ShotPixels menu = p.Keep("11-stage-menu-continued.bmp");
  EXPECT_TRUE(menu.Differs(firstMenu, kStageMenuRows[0])) << "the first stage's row shows its clear";
  EXPECT_TRUE(ShowsStageRow(menu, 1)) << "the second stage's row has come";
  EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";
}
