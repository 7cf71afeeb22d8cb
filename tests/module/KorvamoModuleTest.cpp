// The shipped game module through its entry points, as the host drives it: start-up with the start-up
// dialog, the first scene, the files it leaves, quitting, and start-ups that fail on missing data.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../support/ThreadCount.h"
#include "BootDialogIds.h"
#include "IptCfgIds.h"
#include "KeyConfig.h"
#include "DialogWatcher.h"
#include "KeyInput.h"
#include "ModuleBench.h"
#include "ShotPixels.h"
#include "TestThread.h"

namespace {

bool IsBootDialog(const SeenDialog& seen) { return seen.HasButton(IDC_BOOT_KEYCONFIG); }

// Starts from the dialog when it is the start-up dialog; anything else is confirmed and recorded.
int StartGame(const SeenDialog& seen) { return IsBootDialog(seen) ? IDC_BOOT_START : IDOK; }

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool SharedRecordExists() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "FileMapping_QvIptCfgData");
  if (!mapping) return false;
  CloseHandle(mapping);
  return true;
}

// Frames from the start until the title's menu takes input: the first scene's fade-in, the change to the
// title and the menu opening, with room to spare.
const int kTitleReady = 150;

// One push of a key through the real input path: held for one frame, then released.
void PressKey(ModuleBench& bench, WORD key) {
  ASSERT_TRUE(SendKey(key, true));
  EXPECT_EQ(bench.RunToEnd(1), -1);
  ASSERT_TRUE(SendKey(key, false));
  EXPECT_EQ(bench.RunToEnd(1), -1);
}

// The mean of red, green and blue over a rectangle.
int Brightness(const ShotPixels& pixel, int x0, int y0, int x1, int y1) {
  int64_t sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = pixel(x, y);
      sum += (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16);
    }
  return int(sum / (3 * int64_t(x1 - x0) * (y1 - y0)));
}

std::string Shot(const ModuleBench& bench, int number) {
  char name[40];
  std::snprintf(name, sizeof name, "ScreenShot/SS_%05d.bmp", number);
  return bench.Folder().File(name);
}

// The screenshot (a 24-bit bottom-up bitmap of 640 x 480) shows the title picture, its large white name
// at the top, and the main menu's dark panel at the lower left with the white cursor beside its first row.
void ExpectTitleAndMenu(const std::string& shot) {
  const ShotPixels pixel(shot);
  ASSERT_TRUE(pixel.Valid()) << shot;
  const uint32_t background = pixel(600, 300);
  EXPECT_EQ(pixel(600, 450), background);
  EXPECT_EQ(pixel(20, 440), background);
  int white = 0;
  for (int y = 50; y < 130; ++y)
    for (int x = 100; x < 540; ++x) white += pixel(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 5000) << "the title's name";
  const uint32_t panel = pixel(70, 380);
  EXPECT_NE(panel, background);
  EXPECT_LT((panel & 0xFF) + (panel >> 8 & 0xFF) + (panel >> 16), (background & 0xFF) + (background >> 8 & 0xFF) +
                                                                       (background >> 16))
      << "the menu's panel is darker than the picture";
  EXPECT_EQ(pixel(48, 244), 0xFFFFFFu) << "the cursor on new game";
}

void WriteWindowModeSettings(const TempFolder& folder) {
  const std::string ini = "[System]\r\nBootWin=1\r\nTexFmt=1\r\n";
  WriteBytes(folder.File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
}

// The module's release writes all five settings, the levels the file never held included.
void ExpectWindowModeSettingsWritten(const TempFolder& folder, const std::string& what = {}) {
  const std::string ini = ReadText(folder.File("config.ini"));
  for (const char* line : {"[Option]", "Bgm=3", "Jingle=3", "Se=3", "[System]", "BootWin=1", "TexFmt=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << what << ": " << line << " in\n" << ini;
}

}  // namespace

TEST(KorvamoModule, EntryPointsWithoutAGameObjectDoNothing) {
  ModuleBench bench;
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher;
  EXPECT_FALSE(bench.FrameMove(0));
  EXPECT_FALSE(bench.Render());
  EXPECT_EQ(bench.ChangeDevice(), -1);
  bench.ScreenShot();
  bench.Release();
  EXPECT_TRUE(watcher.Seen().empty());
}

// The module started in window mode from its start-up dialog.
class StartedModule : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWindowModeSettings(bench.Folder());
    ASSERT_TRUE(bench.Load());
    ASSERT_EQ(bench.Init(), 0);
  }
  ModuleBench bench;
  DialogWatcher watcher{StartGame};
};

TEST_F(StartedModule, FadesIntoTheTitleAndQuitsFromItsMenu) {
  // A second start-up replaces the first game object.
  ASSERT_EQ(bench.Init(), 0);
  const std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  for (const SeenDialog& dialog : seen) {
    EXPECT_TRUE(IsBootDialog(dialog));
    EXPECT_EQ(dialog.caption, "Korvamo Version 1.00");
  }
  EXPECT_FALSE(SharedRecordExists());

  // The first scene fades in and asks for the title, which fades in and opens its menu.
  EXPECT_EQ(bench.RunToEnd(kTitleReady, kTitleReady - 10), -1);
  const std::string shot = bench.Folder().File("ScreenShot/SS_00000.bmp");
  ASSERT_TRUE(std::filesystem::exists(shot));
  ExpectTitleAndMenu(shot);

  // Without a save the cursor stands on new game: up to quit, enter, and the end scene ends the run.
  bench.Activate();
  PressKey(bench, VK_UP);
  PressKey(bench, VK_RETURN);
  const int frames = bench.RunToEnd(400);
  EXPECT_GE(frames, 0) << "the run ends";
  EXPECT_EQ(watcher.Seen().size(), 2u) << "no message during the run";

  bench.Release();
  ExpectWindowModeSettingsWritten(bench.Folder());
  EXPECT_EQ(ReadText(bench.Folder().File("keycfg.dat")).substr(0, 8), "NQVCFGDT");
  EXPECT_FALSE(bench.FrameMove(0));
}

// A new game from the title, as a player starts one: the game start, the stage select, its stage menu and
// the first stage, where the right key runs the player right. The stage's pause menu quits to the title, whose quit row ends the run: the run can only
// end so if every scene on the way came and went. The start jingle plays in real time however fast the frames
// run: until it has ended and the map shows, a frame in ten is looked at.
TEST_F(StartedModule, ANewGameReachesTheFirstStageAndItsPauseMenuQuitsToTheTitle) {
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_EQ(bench.RunToEnd(1), -1) << i;
  };
  EXPECT_EQ(bench.RunToEnd(kTitleReady), -1);
  bench.Activate();
  PressKey(bench, VK_RETURN);  // new game
  // The module numbers its screenshots one after another; those looked at while waiting are removed.
  int looks = 0;
  bool map = false;
  for (const DWORD start = GetTickCount(); !map && GetTickCount() - start < 60000; ++looks) {
    run(9);
    bench.ScreenShot();
    // A frame in which a scene is being set up draws nothing; the shot waits for the next that does.
    for (int frame = 0; frame < 6 && !std::filesystem::exists(Shot(bench, looks)); ++frame) run(1);
    map = ShowsStageMap(ShotPixels(Shot(bench, looks)));
    std::filesystem::remove(Shot(bench, looks));
  }
  ASSERT_TRUE(map) << "the start jingle and the game start lead to the map";
  run(60);  // the map's opening
  bench.ScreenShot();
  PressKey(bench, VK_RETURN);  // the stage menu
  run(60);
  bench.ScreenShot();
  PressKey(bench, VK_RETURN);  // the first stage
  run(400);                    // the change, the set-up, the zoom and READY
  bench.ScreenShot();
  ASSERT_TRUE(SendKey(VK_RIGHT, true));  // the player runs right through the real input path
  run(40);
  ASSERT_TRUE(SendKey(VK_RIGHT, false));
  bench.ScreenShot();
  run(1);
  const int before = PlayerColumn(ShotPixels(Shot(bench, looks + 2)));
  const int after = PlayerColumn(ShotPixels(Shot(bench, looks + 3)));
  EXPECT_GE(before, 0);
  EXPECT_GT(after, before + 16) << "the player ran right";
  PressKey(bench, VK_ESCAPE);  // pause
  run(40);
  PressKey(bench, VK_UP);  // quit?
  PressKey(bench, VK_RETURN);
  run(40);
  PressKey(bench, VK_UP);  // really
  PressKey(bench, VK_RETURN);
  run(200);  // back in the title, its menu open
  PressKey(bench, VK_UP);
  PressKey(bench, VK_RETURN);
  EXPECT_GE(bench.RunToEnd(400), 0) << "the title's quit row ends the run";
  // The map, the open stage menu and the stage before and after the run.
  for (int shot = looks; shot < looks + 4; ++shot) EXPECT_TRUE(std::filesystem::exists(Shot(bench, shot))) << shot;
  EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";
}

// Left alone, the title plays a demonstration: the first stage under its caption; enter ends it and the
// title comes back with its menu. The title's idle time (1200 frames) is most of the run.
TEST_F(StartedModule, TheIdleTitlePlaysTheDemoWithItsCaptionUntilEnter) {
  bench.Activate();
  const int stillTitle = kTitleReady + 1100;
  EXPECT_EQ(bench.RunToEnd(stillTitle + 1, stillTitle), -1);
  EXPECT_EQ(bench.RunToEnd(260, 259), -1);  // the cross-fade, the set-up and the zoom
  EXPECT_EQ(bench.RunToEnd(1), -1);
  ExpectTitleAndMenu(Shot(bench, 0));
  const ShotPixels demo(Shot(bench, 1));
  ASSERT_TRUE(demo.Valid());
  // The stage under the HUD's black band, the caption a lighter box below the band.
  int black = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 640; ++x) black += demo(x, y) == 0;
  EXPECT_GT(black, 2000) << "the HUD's band";
  EXPECT_LT(Brightness(demo, 200, 100, 440, 120) + 15, Brightness(demo, 200, 70, 440, 90)) << "the caption";
  PressKey(bench, VK_RETURN);
  EXPECT_EQ(bench.RunToEnd(120, 119), -1);
  EXPECT_EQ(bench.RunToEnd(1), -1);
  ExpectTitleAndMenu(Shot(bench, 2));
  EXPECT_EQ(watcher.Seen().size(), 1u) << "no message during the run";
}

// Levels confirmed in the option menu reach config.ini when the module is released.
TEST_F(StartedModule, OptionLevelsAreSavedOnRelease) {
  EXPECT_EQ(bench.RunToEnd(kTitleReady), -1);
  bench.Activate();
  for (int row = 1; row < 4; ++row) PressKey(bench, VK_DOWN);  // to the options row
  PressKey(bench, VK_RETURN);
  EXPECT_EQ(bench.RunToEnd(30), -1);
  PressKey(bench, VK_UP);  // the effect level
  PressKey(bench, VK_LEFT);
  PressKey(bench, VK_DOWN);
  PressKey(bench, VK_RETURN);  // OK
  EXPECT_EQ(bench.RunToEnd(30), -1);
  PressKey(bench, VK_DOWN);
  PressKey(bench, VK_RETURN);  // quit
  EXPECT_GE(bench.RunToEnd(400), 0);
  bench.Release();
  const std::string ini = ReadText(bench.Folder().File("config.ini"));
  EXPECT_NE(ini.find("Se=2"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Bgm=3"), std::string::npos) << ini;
}

// The bench's Wine desktop, like tools/run.sh's, can take 640 x 480: F1 switches to full screen and back,
// and the game goes on without a word.
TEST_F(StartedModule, F1SwitchesToFullScreenAndBack) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  ASSERT_EQ(bench.RunToEnd(5), -1);
  EXPECT_EQ(bench.ChangeDevice(), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  EXPECT_EQ(bench.RunToEnd(5), -1);
  EXPECT_EQ(bench.ChangeDevice(), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(bench.RunToEnd(5), -1);
  EXPECT_EQ(watcher.Seen().size(), 1u);
}

// The start-up dialog's recommended choice: the game starts in full screen, draws, switches to a window
// with F1 and back, and gives the display its mode back when it ends.
TEST(KorvamoModule, StartsInFullScreenAsRecommended) {
  ModuleBench bench;
  const std::string ini = "[System]\r\nBootWin=0\r\nTexFmt=1\r\n";
  WriteBytes(bench.Folder().File("config.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher{StartGame};
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(bench.Init(), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  EXPECT_EQ(bench.RunToEnd(5, 2), -1);
  EXPECT_TRUE(std::filesystem::exists(bench.Folder().File("ScreenShot/SS_00000.bmp")));
  EXPECT_EQ(bench.ChangeDevice(), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(bench.RunToEnd(5), -1);
  EXPECT_EQ(bench.ChangeDevice(), 1);
  EXPECT_EQ(bench.RunToEnd(5), -1);
  bench.Release();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
  ASSERT_EQ(watcher.Seen().size(), 1u) << "no message";
  EXPECT_TRUE(IsBootDialog(watcher.Seen()[0]));
}

TEST(KorvamoModule, QuitInTheStartUpDialogStartsNothing) {
  ModuleBench bench;
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher([](const SeenDialog& seen) { return IsBootDialog(seen) ? IDC_BOOT_QUIT : IDOK; });
  const int threads = CountOwnThreads();
  EXPECT_EQ(bench.Init(), -1);
  EXPECT_TRUE(ThreadsBackTo(threads));
  EXPECT_EQ(watcher.Seen().size(), 1u) << "quitting is no error";
  EXPECT_FALSE(SharedRecordExists());
  EXPECT_FALSE(bench.FrameMove(0)) << "the game object runs no scene";
  bench.Release();
  EXPECT_FALSE(bench.FrameMove(0));
  EXPECT_EQ(ReadText(bench.Folder().File("keycfg.dat")).substr(0, 8), "NQVCFGDT");
  EXPECT_FALSE(std::filesystem::exists(bench.Folder().File("ScreenShot")));
}

TEST(KorvamoModule, MissingOrDamagedDataIsNamedAndTheModuleReleasesCleanly) {
  struct Case {
    const char* what;
    const char* damage;  // a file of the module folder to remove, or to cut to half with a leading '~'
    bool hostHasCommonData;
    const char* named;
  };
  const Case cases[] = {
      {"no common images", "GameData/comm.nbn", true, "comm.nbn"},
      {"cut common images", "~GameData/comm.nbn", true, "comm.nbn"},
      {"no sound effects", "GameData/se.nbn", true, "se.nbn"},
      {"cut sound effects", "~GameData/se.nbn", true, "se.nbn"},
      {"no music", "GameData/bgm.nbn", true, "bgm.nbn"},
      {"no common-data library", nullptr, false, "QvGMCD.dll"},
  };
  for (const Case& c : cases) {
    ModuleBench bench(c.hostHasCommonData);
    WriteWindowModeSettings(bench.Folder());
    if (c.damage && c.damage[0] == '~') {
      const std::string path = bench.Folder().File(c.damage + 1);
      std::vector<uint8_t> bytes = ReadBytes(path);
      bytes.resize(bytes.size() / 2);
      WriteBytes(path, bytes);
    } else if (c.damage) {
      std::filesystem::remove(bench.Folder().File(c.damage));
    }
    ASSERT_TRUE(bench.Load()) << c.what;
    DialogWatcher watcher(StartGame);
    const int threads = CountOwnThreads();
    EXPECT_EQ(bench.Init(), -1) << c.what;
    const std::vector<SeenDialog> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u) << c.what;
    EXPECT_EQ(seen[1].caption, "Load Game Data") << c.what;
    EXPECT_NE(seen[1].Text().find(c.named), std::string::npos) << c.what << ": " << seen[1].Text();
    EXPECT_FALSE(bench.FrameMove(0)) << c.what;
    EXPECT_TRUE(ThreadsBackTo(threads)) << c.what << ": the failed start-up released its devices";
    bench.Release();
    ExpectWindowModeSettingsWritten(bench.Folder(), c.what);
  }
}

// A module folder that takes no key-configuration file (here a folder stands in its name) stops the
// start-up before the dialog, with a message that says where.
TEST(KorvamoModule, AFolderThatTakesNoFileIsReported) {
  ModuleBench bench;
  std::filesystem::create_directory(bench.Folder().File("keycfg.dat"));
  ASSERT_TRUE(bench.Load());
  DialogWatcher watcher;
  EXPECT_EQ(bench.Init(), -1);
  const std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Init Key Config");
  EXPECT_NE(seen[0].Text().find("keycfg.dat"), std::string::npos) << seen[0].Text();
  bench.Release();
}

// The start-up dialog's key-configuration button runs the input-configuration plug-in of the host's folder
// on the record the module published; the plug-in shows the module's title, and the game starts after it.
TEST(KorvamoModule, KeyConfigurationRunsThePluginOnTheModulesRecord) {
  ModuleBench bench;
  WriteWindowModeSettings(bench.Folder());
  ASSERT_TRUE(bench.Load());
  const char kBootCaption[] = "Korvamo Version 1.00";
  // The watcher answers each dialog once: the start-up dialog opens the plug-in, the plug-in confirms,
  // and Start is pressed from here once the plug-in has closed.
  DialogWatcher watcher([&](const SeenDialog& seen) {
    return seen.caption == kBootCaption ? IDC_BOOT_KEYCONFIG : IDC_IPTCFG_OK;
  });
  TestThread starter([&] {
    // Also when the plug-in never shows, so that a failure cannot hang the run.
    watcher.WaitFor(2, 20000);
    const std::vector<SeenDialog> seen = watcher.Seen();
    for (int wait = 0; wait < 500 && seen.size() >= 2 && FindWindowA("#32770", seen[1].caption.c_str()); ++wait)
      Sleep(20);
    PostMessageA(FindWindowA("#32770", kBootCaption), WM_COMMAND, MAKEWPARAM(IDC_BOOT_START, BN_CLICKED), 0);
  });
  EXPECT_EQ(bench.Init(), 0);
  starter.Join();
  const std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].caption.rfind("インプットコンフィグ Version", 0), 0u) << seen[1].caption;
  EXPECT_NE(seen[1].Text().find("Korvamo キーコンフィグ"), std::string::npos) << seen[1].Text();
  EXPECT_FALSE(SharedRecordExists());
  bench.Release();
  // Every default binding went through the plug-in and back unchanged.
  std::vector<KeyConfigGroup> groups;
  AppendDefaultKeyGroups(groups);
  std::vector<KeyConfigBindingSet> sets;
  ReconcileKeyConfig(sets, groups);
  TempFolder expected;
  ASSERT_TRUE(SaveKeyConfigFile(expected.File("keycfg.dat").c_str(), sets));
  EXPECT_EQ(ReadBytes(bench.Folder().File("keycfg.dat")), ReadBytes(expected.File("keycfg.dat")));
}
