// The shipped host program from start to exit, started from prepared installations and driven through its
// real windows: start-up failures, the logo, the module search and launcher, the settings dialog, the
// system report and game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommParam.h"
#include "DialogWatcher.h"
#include "GameCommon.h"
#include "HostRun.h"
#include "KeyInput.h"
#include "SaveGame.h"
#include "ShotPixels.h"
#include "StageInfo.h"

namespace {

constexpr DWORD kWait = 20000;
// What the game's own frames bring (its title, the way out to the launcher) comes as fast as the frames run:
// with the machine's cores shared with busy programs, several times slower than alone.
constexpr DWORD kGameWait = 60000;

// The host stops at once without its resource library, so most of what it does needs the one the
// build makes: a test that finds none fails.
bool HaveResLibrary() { return GetFileAttributesA(QV_DIST_DIR "/QvRes.dll") != INVALID_FILE_ATTRIBUTES; }
#define NEEDS_RES_LIBRARY() ASSERT_TRUE(HaveResLibrary()) << "QvRes.dll is not in " QV_DIST_DIR
const char kLauncher[] = "QvSystem Version ";

// The modules of one game in two releases (each order of discovery), one with a manual, one made for a
// newer host, one in a folder whose name looks like a module, and a file that is not a module.
HostInstall ModuleTree() {
  HostInstall install;
  install.files = {
      {"plugins/a/game.qvd", "testmod_v19.qvd"},     {"plugins/b/game.QVD", "testmod_v110.qvd"},
      {"plugins/a/later.qvd", "testmod_v110.qvd"},   {"plugins/b/later.qvd", "testmod_v19.qvd"},
      {"plugins/c/Game.qvd", "testmod_full.qvd"},    {"plugins/c/Game.chm", "text:manual"},
      {"plugins/d/newer.qvd", "testmod_pv2.qvd"},    {"plugins/e/notes.qvd.bak", "text:not a module"},
      {"plugins/f.qvd/inner.qvd", "testmod_release.qvd"},
  };
  return install;
}

// Clicks the logo window until it skips to the search, then waits for the launcher.
HWND SkipLogo(const HostProcess& host) {
  HWND logo = host.WaitWindow([](HWND w) { return ClassOf(w) == "QvLogo"; }, kWait);
  if (logo) {
    WaitUntil([&] {
      PostMessageA(logo, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      return !IsWindow(logo);
    }, kWait);
  }
  return host.WaitDialog(kLauncher, kWait);
}

void Select(HWND launcher, const std::string& key) {
  HWND list = GetDlgItem(launcher, 1001);
  const std::vector<std::string> items = ListItems(list);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] != key) continue;
    SendMessageA(list, LB_SETCURSEL, i, 0);
    SendMessageA(launcher, WM_COMMAND, MAKEWPARAM(1001, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return;
  }
  ADD_FAILURE() << "no module " << key;
}

std::string Selected(HWND launcher) {
  HWND list = GetDlgItem(launcher, 1001);
  const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  const std::vector<std::string> items = ListItems(list);
  return index >= 0 && static_cast<size_t>(index) < items.size() ? items[index] : std::string();
}

bool Checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The icon statics that QvRes can fill for the codes "E09, NOPE, E02" of the test modules.
int KnownIcons() {
  HMODULE res = LoadLibraryExA(QV_DIST_DIR "/QvRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  int known = 0;
  for (const char* name : {"IDI_ICON_E09", "IDI_ICON_NOPE", "IDI_ICON_E02"}) {
    known += res && FindResourceA(res, name, MAKEINTRESOURCEA(14)) != nullptr;  // RT_GROUP_ICON
  }
  if (res) FreeLibrary(res);
  return known;
}

// Samples the 272 x 80 logo at (left, top) of dc every 4 pixels, leaving out where the host's loading
// picture goes (128 x 32 at (72, 24) of the logo); returns how many samples are not white. The area is
// copied in one read: a read per sample from the screen takes long enough on a loaded machine to miss the
// few frames the logo stays all white.
int CountInk(HDC dc, int left, int top) {
  const int width = 272, height = 80;
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(dc);
  int count = -1;
  if (copy && memory) {
    HGDIOBJ old = SelectObject(memory, copy);
    if (BitBlt(memory, 0, 0, width, height, dc, left, top, SRCCOPY)) {
      GdiFlush();
      const uint32_t* pixels = static_cast<const uint32_t*>(bits);
      count = 0;
      for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
          if (x >= 72 && x < 200 && y >= 24 && y < 56) continue;
          count += (pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF;
        }
      }
    }
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (copy) DeleteObject(copy);
  return count;
}

// The samples of the logo bitmap that are not white, taken as the screen is sampled below.
int LogoInk() {
  HMODULE plugin = LoadLibraryExA(QV_DIST_DIR "/QvLogo.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HBITMAP logo = plugin ? LoadBitmapA(plugin, MAKEINTRESOURCEA(101)) : nullptr;
  int count = 0;
  if (logo) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, logo);
    count = CountInk(memory, 0, 0);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(logo);
  }
  if (plugin) FreeLibrary(plugin);
  return count;
}

// A bitmap's pixels as 32-bit values, row by row; empty for none.
std::vector<uint32_t> Pixels(HBITMAP bitmap) {
  BITMAP info = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {};
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return rows == info.bmHeight ? pixels : std::vector<uint32_t>();
}

// The pixels of a width x height image without a margin on each side, colour bits only.
std::vector<uint32_t> Inner(const std::vector<uint32_t>& pixels, int width, int height, int margin) {
  std::vector<uint32_t> out;
  for (int y = margin; y < height - margin; ++y)
    for (int x = margin; x < width - margin; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      out.push_back(i < pixels.size() ? pixels[i] & 0xFFFFFF : 0);
    }
  return out;
}

// The share of places where two pixel lists of one size hold the same colour.
double Agreement(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return 0.0;
  size_t same = 0;
  for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
  return static_cast<double>(same) / static_cast<double>(a.size());
}

// What the screen shows at the top left of a window: width x height pixels.
std::vector<uint32_t> ScreenPixels(HWND window, int width, int height) {
  UpdateWindow(window);
  RECT frame = {};
  GetWindowRect(window, &frame);
  const POINT origin = {frame.left, frame.top};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP copy = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  std::vector<uint32_t> pixels = Pixels(copy);
  DeleteObject(copy);
  return pixels;
}

// The launcher picture a module carries.
std::vector<uint32_t> ModulePicture(const std::string& path) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HBITMAP picture = module ? LoadBitmapA(module, "TOPIMG") : nullptr;
  std::vector<uint32_t> pixels = Pixels(picture);
  if (picture) DeleteObject(picture);
  if (module) FreeLibrary(module);
  return pixels;
}

}  // namespace

TEST(HostProgram, StartFailuresStopTheHostWithTheirMessage) {
  struct Case {
    const char* name;
    HostInstall install;
    const char* caption;
    const char* text;
  } cases[] = {
      {"nores", HostInstall{true, false, {{"plugins/a/game.qvd", "testmod_full.qvd"}}}, "プログラム開始エラー",
       "必要な DLL ファイル QvRes.dll が見つかりませんでした。"},
      {"nologo", HostInstall{false, true, {{"plugins/a/game.qvd", "testmod_full.qvd"}}}, "プログラム開始エラー",
       "ロゴの画面出力に問題があります。"},
      // A launcher that cannot start ends the host instead of coming back with the same failure.
      {"badmodule", HostInstall{true, true, {{"plugins/a/bad.qvd", "text:MZ but not a library"}}}, "初期化エラー",
       "初期化に失敗しました"},
  };
  // Started from a folder that holds every library: the host takes its own only from its own folder.
  const std::string elsewhere = HostInstall().Prepare("elsewhere");
  for (const Case& c : cases) {
    if (c.install.withRes) {
      NEEDS_RES_LIBRARY();
    }
    HostProcess host;
    ASSERT_TRUE(host.Start(c.install.Prepare(c.name), elsewhere.c_str())) << c.name;
    // Clicks through the logo, if there is one, until the message shows.
    HWND box = host.WaitWindow([&](HWND w) {
      if (ClassOf(w) == "QvLogo") PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      return ClassOf(w) == "#32770" && Text(w) == c.caption;
    }, kWait);
    ASSERT_NE(box, nullptr) << c.name;
    WaitForMessageLoop(box, kWait);
    EXPECT_EQ(StaticTexts(box), c.text) << c.name;
    Command(box, IDOK);
    EXPECT_EQ(host.WaitExit(kWait), -1) << c.name;
  }
}

TEST(HostProgram, ASecondHostDuringTheLogoStops) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  install.files = {{"plugins/a/game.qvd", "testmod_full.qvd"}};
  HostProcess first, second;
  ASSERT_TRUE(first.Start(install.Prepare("first")));
  ASSERT_NE(first.WaitWindow([](HWND w) { return ClassOf(w) == "QvLogo"; }, kWait), nullptr);
  ASSERT_TRUE(second.Start(install.Prepare("second")));
  HWND box = second.WaitDialog("プログラム開始エラー", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(StaticTexts(box), "ロゴの画面出力に問題があります。");
  Command(box, IDOK);
  EXPECT_EQ(second.WaitExit(kWait), -1);
  HWND launcher = first.WaitDialog(kLauncher, kWait);
  ASSERT_NE(launcher, nullptr);
  Click(launcher, IDCANCEL);
  EXPECT_EQ(first.WaitExit(kWait), 0);
}

TEST(HostProgram, NoModulesShowsTheEmptyDialog) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  install.files = {{"plugins/e/notes.qvd.bak", "text:not a module"}};
  HostProcess host;
  ASSERT_TRUE(host.Start(install.Prepare("empty")));
  HWND dialog = host.WaitWindow([](HWND w) { return ClassOf(w) == "#32770" && GetDlgItem(w, 1022); }, kWait * 2);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(StaticTexts(dialog).find("有効なゲームファイルが発見されませんでした。"), std::string::npos);
  EXPECT_EQ(ItemText(dialog, 1000), "http://example.com/qv/");
  Click(dialog, IDOK);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, LogoPlaysBeforeTheLauncher) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  install.files = {{"plugins/a/game.qvd", "testmod_full.qvd"}};
  HostProcess host;
  const std::string folder = install.Prepare("logo");
  ASSERT_TRUE(host.Start(folder));
  HWND logo = host.WaitWindow([](HWND w) { return ClassOf(w) == "QvLogo"; }, kWait);
  ASSERT_NE(logo, nullptr);
  // Samples the logo's place on the screen: ink appears block by block, stays, and goes the same way.
  // Screenshots of the first half-drawn samples of the reveal and the erase are kept beside the run.
  const int whole = LogoInk();
  ASSERT_GT(whole, 0);
  std::vector<int> ink;
  std::string shots;
  HDC screen = GetDC(nullptr);
  while (IsWindow(logo) && ink.size() < 2000) {
    POINT origin = {0, 0};
    ClientToScreen(logo, &origin);
    RECT client;
    GetClientRect(logo, &client);
    if (client.right == 640 && client.bottom == 480) {
      const int count = CountInk(screen, origin.x + 184, origin.y + 200);
      const bool erasing = !ink.empty() && count < ink.back() && *std::max_element(ink.begin(), ink.end()) == whole;
      if (count > whole / 5 && count < whole * 4 / 5 && shots.size() < 2 && (shots.empty() ? !erasing : erasing)) {
        shots += erasing ? "e" : "r";
        SaveScreenshot(folder + (erasing ? "erase.bmp" : "reveal.bmp"), logo);
      }
      ink.push_back(count);
    }
    Sleep(15);
  }
  ReleaseDC(nullptr, screen);
  ASSERT_FALSE(ink.empty());
  const size_t peak = std::max_element(ink.begin(), ink.end()) - ink.begin();
  const int most = ink[peak];
  EXPECT_EQ(most, whole);
  auto partial = [&](int n) { return n > most / 10 && n < most * 9 / 10; };
  EXPECT_TRUE(std::any_of(ink.begin(), ink.begin() + peak, partial)) << "no reveal seen";
  EXPECT_TRUE(std::any_of(ink.begin() + peak, ink.end(), partial)) << "no erase seen";
  // All white again before the loading picture of the search.
  EXPECT_NE(std::find(ink.begin() + peak, ink.end(), 0), ink.end());
  EXPECT_EQ(shots, "re");

  HWND launcher = host.WaitDialog(kLauncher, kWait);
  ASSERT_NE(launcher, nullptr);
  Click(launcher, IDCANCEL);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, LauncherListsTheModulesFoundWithTheirValues) {
  NEEDS_RES_LIBRARY();
  const HostInstall install = ModuleTree();
  HostProcess host;
  // Started from another folder: the search still looks beside the host.
  ASSERT_TRUE(host.Start(install.Prepare("launcher"), TestDir().c_str()));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(Text(launcher), "QvSystem Version 1.0.0");
  EXPECT_EQ(ListItems(GetDlgItem(launcher, 1001)), (std::vector<std::string>{"Game", "game", "inner", "later", "newer"}));
  EXPECT_EQ(Selected(launcher), "Game");

  struct Case {
    const char* key;
    const char* version;
    const char* copyright;
    const char* comments;
    bool manual;
    const char* keyHelp;
    int icons;
  } cases[] = {
      // The plain test module lists the edition codes "1,2", which name no icon.
      {"Game", "Version 1.0.0", "(c) test", "No game here", true, "○", 0},
      // Of two modules with one key the greater FileVersion text wins, whichever was found first. Their
      // codes "E09, NOPE,\r\n E02" show the icons QvRes has, packed into the first statics.
      {"game", "Version 1.9", "(C) QvSystem Project Test", "リリース 1.9", false, "○", KnownIcons()},
      {"later", "Version 1.9", "(C) QvSystem Project Test", "リリース 1.9", false, "○", KnownIcons()},
      {"inner", "Version 1.0.0", "(c) test", "No game here", false, "×", 0},
  };
  for (const Case& c : cases) {
    Select(launcher, c.key);
    EXPECT_EQ(ItemText(launcher, 1013), "テストモジュール") << c.key;
    EXPECT_EQ(ItemText(launcher, 1014), c.version) << c.key;
    EXPECT_EQ(ItemText(launcher, 1015), c.copyright) << c.key;
    EXPECT_EQ(ItemText(launcher, 1016), c.comments) << c.key;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(launcher, 3)) != FALSE, c.manual) << c.key;
    const std::string keys = std::string("　F1\t\t画面モード切替\t\t") + c.keyHelp + "\r\n　Print Screen\tスクリーンショット\t\t" +
                             c.keyHelp + "\r\n　ALT + Q\t\t強制終了\t\t\t○";
    EXPECT_EQ(ItemText(launcher, 1018), keys) << c.key;
    for (int id = 1026; id <= 1033; ++id) {
      EXPECT_EQ(IsWindowVisible(GetDlgItem(launcher, id)) != FALSE, id - 1026 < c.icons) << c.key << id;
    }
  }
  Click(launcher, IDCANCEL);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, RunStartsTheModuleAndTheLauncherReturnsWithTheSameSelection) {
  NEEDS_RES_LIBRARY();
  const HostInstall install = ModuleTree();
  HostProcess host;
  ASSERT_TRUE(host.Start(install.Prepare("run")));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);

  // "game" follows "Game", which a search ignoring case or matching prefixes would pick instead.
  Select(launcher, "game");
  Click(launcher, IDOK);
  HWND game = host.WaitWindow([](HWND w) { return ClassOf(w) == "game"; }, kWait);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Text(game), "テストモジュール");
  PostMessageA(game, WM_CLOSE, 0, 0);
  launcher = host.WaitDialog(kLauncher, kWait);
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(Selected(launcher), "game");

  // A module made for a newer host is not run: the launcher comes straight back.
  Select(launcher, "newer");
  Click(launcher, IDOK);
  WaitUntil([&] { return !IsWindow(launcher); }, kWait);
  launcher = host.WaitDialog(kLauncher, kWait);
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(Selected(launcher), "newer");
  EXPECT_EQ(host.WaitWindow([](HWND w) { return ClassOf(w) == "newer"; }, 300), nullptr);

  Command(launcher, 40007);  // the menu's exit
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

// The shipped game module, installed as a user receives it, run from the launcher: the launcher shows its
// values and picture, the module's start-up dialog comes up in the host, the game runs into its title, and
// when the player quits there the launcher returns.
namespace {
// Korvamo with its data, in window mode.
HostInstall KorvamoInstall() {
  HostInstall install;
  install.files = {{"QvGMCD.dll", "dist:QvGMCD.dll"},
                   {"plugins/Korvamo/Korvamo.qvd", "dist:plugins/Korvamo/Korvamo.qvd"},
                   {"plugins/Korvamo/config.ini", "text:[System]\r\nBootWin=1\r\n"}};
  for (const auto& bank : std::filesystem::directory_iterator(QV_DIST_DIR "/plugins/Korvamo/GameData")) {
    const std::string path = "plugins/Korvamo/GameData/" + bank.path().filename().string();
    install.files.push_back({path, "dist:" + path});
  }
  return install;
}

// From the launcher's Run to the game window, whose title takes keys once its menu has opened (the cursor
// shows left of the first row).
HWND RunKorvamo(const HostProcess& host, HWND launcher) {
  Click(launcher, IDOK);
  HWND boot = host.WaitDialog("Korvamo Version 1.00", kWait);
  if (!boot) return nullptr;
  EXPECT_TRUE(Checked(boot, 1001)) << "window mode, as config.ini says";
  Click(boot, 1);  // start
  return host.WaitWindow([](HWND w) { return ClassOf(w) == "Korvamo"; }, kWait);
}

// The title's menu: its white cursor left of a row (rows 30 pixels apart; row 0 continues a save, row 1
// starts a new game, row 5 quits). The cursor stands still until a row is chosen, then blinks.
bool TitleCursorAt(const ShotPixels& shown, int row) {
  return shown.Valid() && shown.Is(8, 8, 0x4C757E) && shown.Is(48, 214 + 30 * row, 0xFFFFFF);
}
// The title with its menu open: the cursor left of the first row, or of the continue row above it when
// there is a save.
bool ShowsTitleMenu(const ShotPixels& shown) { return TitleCursorAt(shown, 1) || TitleCursorAt(shown, 0); }

using Shows = bool (*)(const ShotPixels&);

// Where the keyboard's focus is: the host runs no frames while its game window is not in front, so a
// screen that does not change may only mean that the focus went elsewhere.
std::string InFront(HWND game) {
  HWND front = GetForegroundWindow();
  if (front == game) return "the game window";
  if (!front) return "no window";
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  return "\"" + Text(front) + "\" (class " + ClassOf(front) + ", process " + std::to_string(process) + ")";
}

// Waits until the game window shows what shows asks for; the picture is kept among the playthrough's
// screenshots beside the test programs. A failure says where the focus was.
::testing::AssertionResult WaitShows(HWND game, Shows shows, const char* keepAs, DWORD timeoutMs = kGameWait) {
  std::vector<uint8_t> bitmap;
  const bool seen = WaitUntil([&] {
    bitmap = ClientBitmap(game);
    return shows(ShotPixels(bitmap));
  }, timeoutMs);
  CreateDirectoryA((TestDir() + "playthrough").c_str(), nullptr);
  std::ofstream(TestDir() + "playthrough/" + keepAs, std::ios::binary)
      .write(reinterpret_cast<const char*>(bitmap.data()), static_cast<std::streamsize>(bitmap.size()));
  if (seen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << keepAs << " did not show within " << timeoutMs << " ms; in front was "
                                       << InFront(game);
}

// Presses a key in the game window until the screen shows its first effect. Each press is held until the
// effect shows, but never for as many frames as the game's key repeat takes to start (16 at 60 a second),
// and pressed again when nothing showed: a frame did not see it, or the scene was still opening and let it
// pass. The last picture is kept as WaitShows keeps it. A failure says where the focus was at each press
// that went unseen.
::testing::AssertionResult PressUntil(HWND game, WORD key, Shows shows, const char* keepAs,
                                      DWORD timeoutMs = kGameWait) {
  const DWORD holdLimitMs = 150, start = GetTickCount();
  std::string unseen;
  for (int press = 1;; ++press) {
    SetForegroundWindow(game);
    const std::string atPress = InFront(game);
    const bool down = SendKey(key, true);
    const bool seenHeld = down && WaitShows(game, shows, keepAs, holdLimitMs);
    if (!down || !SendKey(key, false))
      return ::testing::AssertionFailure() << "the system did not take key " << key << " at press " << press;
    if (seenHeld || WaitShows(game, shows, keepAs, 5000)) return ::testing::AssertionSuccess();
    unseen += "\n  press " + std::to_string(press) + " at " + std::to_string(GetTickCount() - start) +
              " ms: in front at the press was " + atPress + ", after it " + InFront(game);
    if (GetTickCount() - start >= timeoutMs)
      return ::testing::AssertionFailure() << "no press of key " << key << " showed its effect:" << unseen;
  }
}

// From the title's open menu to the launcher: up from the first row wraps to quit, which enter chooses.
void QuitFromTheTitle(HWND game) {
  ASSERT_TRUE(PressUntil(game, VK_UP, [](const ShotPixels& p) { return TitleCursorAt(p, 5); }, "host-title-quit.bmp"))
      << "up moves the title's cursor to quit";
  // The cursor blinks, and the window closes.
  ASSERT_TRUE(PressUntil(game, VK_RETURN, [](const ShotPixels& p) { return !TitleCursorAt(p, 5); },
                         "host-title-quits.bmp"))
      << "the title takes quit";
}

// A save of a new game whose first stage is cleared, written by the game's own code.
bool SaveWithTheFirstStageCleared(const std::string& moduleFolder) {
  CommParamType record;
  if (!record.Init() || !LoadStageInfo(record, (moduleFolder + "GameData/").c_str())) return false;
  record.stages[0].lists[kListExit].at(0).flag = 1;
  return FindFirstUnclearedMapPos(&record) == 1 && SaveGame(record, moduleFolder.c_str());
}
}  // namespace

TEST(HostProgram, TheGameModuleRunsFromTheLauncher) {
  NEEDS_RES_LIBRARY();
  const std::string folder = KorvamoInstall().Prepare("korvamo");
  HostProcess host;
  ASSERT_TRUE(host.Start(folder));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  Select(launcher, "Korvamo");
  EXPECT_EQ(ItemText(launcher, 1013), "Korvamo");
  EXPECT_EQ(ItemText(launcher, 1014), "Version 1.00");
  const std::vector<uint32_t> picture = ModulePicture(folder + "plugins/Korvamo/Korvamo.qvd");
  EXPECT_FALSE(picture.empty());
  // The control's frame lies over the picture's edges and the control may scale it by a pixel or two;
  // the host's default picture would match in few places.
  EXPECT_GT(Agreement(Inner(ScreenPixels(GetDlgItem(launcher, 1017), 256, 176), 256, 176, 8),
                      Inner(picture, 256, 176, 8)),
            0.9);

  HWND game = RunKorvamo(host, launcher);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(WaitShows(game, ShowsTitleMenu, "host-title.bmp"));
  QuitFromTheTitle(game);
  launcher = host.WaitDialog(kLauncher, kGameWait);
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(Selected(launcher), "Korvamo");
  Command(launcher, 40007);
  EXPECT_EQ(host.WaitExit(kWait), 0);
  EXPECT_EQ(ReadFileText(folder + "plugins/Korvamo/keycfg.dat").substr(0, 8), "NQVCFGDT");
  // The module writes its five settings back, the levels the file never held included.
  const std::string ini = ReadFileText(folder + "plugins/Korvamo/config.ini");
  for (const char* line : {"[Option]", "Bgm=3", "Jingle=3", "Se=3", "[System]", "BootWin=1", "TexFmt=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
}

// The game continued from a save through the launcher: the stage select's menu lists what the save has
// opened, a stage from it is entered and played with the keys, and the game's own way out leads back to
// the launcher.
TEST(HostProgram, TheGameContinuesFromASaveThroughTheLauncher) {
  NEEDS_RES_LIBRARY();
  const std::string folder = KorvamoInstall().Prepare("korvamo_continue");
  ASSERT_TRUE(SaveWithTheFirstStageCleared(folder + "plugins/Korvamo/"));
  HostProcess host;
  ASSERT_TRUE(host.Start(folder));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  Select(launcher, "Korvamo");
  HWND game = RunKorvamo(host, launcher);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(WaitShows(game, ShowsTitleMenu, "host-01-title.bmp"));
  // Continue: the cursor blinks on its row as the title leaves.
  ASSERT_TRUE(PressUntil(game, VK_RETURN, [](const ShotPixels& p) { return p.Valid() && !TitleCursorAt(p, 0); },
                         "host-02-continue.bmp"))
      << "the title takes continue";
  ASSERT_TRUE(WaitShows(game, ShowsStageMap, "host-02-stage-select.bmp"));
  // The stage menu's panel covers the map's middle as it opens.
  ASSERT_TRUE(PressUntil(game, VK_RETURN, [](const ShotPixels& p) { return p.Valid() && !ShowsStageMap(p); },
                         "host-03-stage-menu-opens.bmp"))
      << "the stage select opens its menu";
  ASSERT_TRUE(WaitShows(game, [](const ShotPixels& p) { return ShowsStageMenu(p) && ShowsStageRow(p, 0); },
                        "host-03-stage-menu.bmp"));
  EXPECT_TRUE(WaitShows(game, [](const ShotPixels& p) { return ShowsStageMenu(p) && ShowsStageRow(p, 1); },
                        "host-03-stage-menu.bmp", 5000))
      << "the second stage, opened by the save's clear, is listed";
  ASSERT_TRUE(PressUntil(game, VK_RETURN, [](const ShotPixels& p) { return p.Valid() && !ShowsStageMenu(p); },
                         "host-04-stage-menu-leaves.bmp"))
      << "the stage menu enters the first stage";
  ASSERT_TRUE(WaitShows(game, ShowsStage, "host-04-stage.bmp"));
  // The player runs right, held through the real input path, once the stage's READY lets it.
  const int start = PlayerColumn(ShotPixels(ClientBitmap(game)));
  SetForegroundWindow(game);
  const bool ran =
      HoldKeyUntil(VK_RIGHT, [&] { return PlayerColumn(ShotPixels(ClientBitmap(game))) > start + 32; }, 20000);
  EXPECT_TRUE(ran) << "the player ran right from column " << start;
  WaitShows(game, ShowsStage, "host-05-stage-run.bmp");
  // The stage's pause menu, which opens on resume: quit, and yes to its question, which opens on no.
  const struct {
    WORD key;
    Shows shows;
    const char* keepAs;
    const char* what;
  } pauseSteps[] = {
      {VK_ESCAPE, ShowsPausePanel, "host-06-pause-opens.bmp", "escape opens the pause menu"},
      {VK_UP, [](const ShotPixels& p) { return ShowsPauseMenu(p, 0); }, "host-07-pause-quit.bmp",
       "up moves the pause menu's cursor from resume to quit"},
      {VK_RETURN, ShowsQuitQuestionPanel, "host-08-question-opens.bmp", "quit asks its question"},
      {VK_UP, [](const ShotPixels& p) { return ShowsQuitQuestion(p, 0); }, "host-09-question-yes.bmp",
       "up moves the question's cursor from no to yes"},
      {VK_RETURN, [](const ShotPixels& p) { return p.Valid() && !ShowsQuitQuestion(p, 0); },
       "host-10-question-answered.bmp", "yes leaves the stage"},
  };
  for (const auto& step : pauseSteps) ASSERT_TRUE(PressUntil(game, step.key, step.shows, step.keepAs)) << step.what;
  ASSERT_TRUE(WaitShows(game, ShowsTitleMenu, "host-11-title-again.bmp"));
  QuitFromTheTitle(game);
  launcher = host.WaitDialog(kLauncher, kGameWait);
  ASSERT_NE(launcher, nullptr);
  Command(launcher, 40007);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, SettingsDialogWritesConfigIniBesideTheHost) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  install.files = {{"plugins/a/game.qvd", "testmod_full.qvd"}};
  const std::string folder = install.Prepare("settings");
  HostProcess host;
  ASSERT_TRUE(host.Start(folder, TestDir().c_str()));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(ItemText(launcher, IDCANCEL), "終了(&X)");

  // Cancel writes nothing, even after the performance-counter question was answered Yes.
  Click(launcher, 1023);
  HWND dialog = host.WaitDialog("QvSystem Setting", kWait);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, 1038);
  HWND question = host.WaitDialog("確認", kWait);
  ASSERT_NE(question, nullptr);
  Command(question, IDYES);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, kWait));
  EXPECT_TRUE(Checked(dialog, 1038));
  Click(dialog, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait));
  EXPECT_EQ(GetFileAttributesA((folder + "config.ini").c_str()), INVALID_FILE_ATTRIBUTES);

  Command(launcher, 40011);  // Ctrl+O
  dialog = host.WaitDialog("QvSystem Setting", kWait);
  ASSERT_NE(dialog, nullptr);
  // The defaults: synchronous drawing with the skip limit off, the screen saver stopped.
  EXPECT_TRUE(Checked(dialog, 1034));
  EXPECT_TRUE(Checked(dialog, 1044));
  EXPECT_FALSE(Checked(dialog, 1036));
  EXPECT_EQ(ItemText(dialog, 1037), "3");
  for (int id : {1037, 1039, 1040, 1041}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
  Click(dialog, 1035);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, 1037)) != FALSE; }, kWait));
  for (int id : {1037, 1039, 1040, 1041}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
  // Answering No to the question leaves the box clear.
  Click(dialog, 1038);
  question = host.WaitDialog("確認", kWait);
  ASSERT_NE(question, nullptr);
  Command(question, IDNO);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, kWait));
  EXPECT_FALSE(Checked(dialog, 1038));
  Click(dialog, 1025);
  Click(dialog, 1044);
  Click(dialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait));

  const std::string ini = ReadFileText(folder + "config.ini");
  for (const char* line : {"[Plugin]", "ShowInfo=0", "SyncRender=0", "SyncStart=3", "UseQpc=0", "ExecBG=0",
                           "StopSS=0", "[System]", "CheckExit=1"}) {
    EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
  }
  // The launcher relabels its exit, which now asks first.
  ASSERT_TRUE(WaitUntil([&] { return ItemText(launcher, IDCANCEL) == "終了(&X)..."; }, kWait));
  Click(launcher, IDCANCEL);
  HWND exit = host.WaitDialog("Exit QvSystem", kWait);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(StaticTexts(exit), "終了しますか？");
  Command(exit, IDNO);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(exit); }, kWait));
  EXPECT_TRUE(IsWindow(launcher));
  Click(launcher, IDCANCEL);
  exit = host.WaitDialog("Exit QvSystem", kWait);
  ASSERT_NE(exit, nullptr);
  Command(exit, IDYES);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, AFailedSettingsSaveIsReported) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  // A folder where the file should be: nothing can be written.
  install.files = {{"plugins/a/game.qvd", "testmod_full.qvd"}, {"config.ini/keep", "text:"}};
  HostProcess host;
  ASSERT_TRUE(host.Start(install.Prepare("savefails")));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  Click(launcher, 1023);
  HWND dialog = host.WaitDialog("QvSystem Setting", kWait);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, 1036);
  Click(dialog, IDOK);
  HWND box = host.WaitDialog("保存エラー", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(StaticTexts(box), "設定を config.ini に保存できませんでした。");
  Command(box, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
  // The dialog stays open with the user's choice, to try again or cancel.
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(Checked(dialog, 1036));
  Click(dialog, IDCANCEL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait));
  Click(launcher, IDCANCEL);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}

TEST(HostProgram, SystemReportAndAboutBox) {
  NEEDS_RES_LIBRARY();
  HostInstall install;
  install.files = {{"plugins/a/game.qvd", "testmod_full.qvd"}};
  HostProcess host;
  ASSERT_TRUE(host.Start(install.Prepare("report")));
  HWND launcher = SkipLogo(host);
  ASSERT_NE(launcher, nullptr);
  // Twice: closing and reopening builds the report again.
  for (int round = 0; round < 2; ++round) {
    Click(launcher, 1021);
    // While the report is built (the close button still disabled), the field with its notice is on the
    // screen: it has nothing left to paint. The dialog is busy meanwhile, so it is found and looked at
    // without a message.
    HWND dialog = nullptr;
    bool sawBuilding = false, noticeShown = false;
    ASSERT_TRUE(WaitUntil([&] {
      if (!dialog) dialog = FindWindowA("#32770", "動作環境情報");
      if (!dialog || !IsWindowVisible(dialog)) return false;
      HWND field = GetDlgItem(dialog, 1020);
      const bool building = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
      noticeShown = noticeShown || (building && IsWindowVisible(field) && !GetUpdateRect(field, nullptr, FALSE));
      sawBuilding = sawBuilding || building;  // the close button is disabled from the start
      return sawBuilding && !building;
    }, kWait));
    EXPECT_TRUE(noticeShown) << round;
    const std::string report = ItemText(dialog, 1020);
    size_t at = 0;
    for (const char* piece : {"【プラットフォーム】", "【デスクトップ】", "【システム】", "【ＣＰＵ】", "　クロックスピード\t: ",
                              " MHz\r\n", "【ドライブ】", "【ディスプレイデバイス】", "【QvSystem】",
                              "　QvSystem.exe\t: 1.0.0\r\n", "【ＤｉｒｅｃｔＸ】", "【ＤｉｒｅｃｔＧｒａｐｈｉｃｓ】",
                              "Create Direct Draw 7", "Create Direct 3D 9"}) {
      const size_t found = report.find(piece, at);
      ASSERT_NE(found, std::string::npos) << piece << "\n" << report;
      at = found;
    }
    // Every library of the host's folder has a version: the logo plug-in and the resource library too.
    for (const char* library : {"　QvLogo.dll\t: ", "　QvRes.dll\t: "}) {
      const size_t line = report.find(library);
      ASSERT_NE(line, std::string::npos) << library;
      const size_t value = line + std::string(library).size();
      EXPECT_EQ(report.substr(value, report.find("\r\n", value) - value), "1.0.0") << library;
    }
    Click(dialog, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait));
  }
  // The about box from the help menu: the web link and the banner of the resource library.
  Command(launcher, 40015);
  HWND about = host.WaitWindow([](HWND w) { return ClassOf(w) == "#32770" && GetDlgItem(w, 1042); }, kWait);
  ASSERT_NE(about, nullptr);
  WaitForMessageLoop(about, kWait);
  EXPECT_EQ(Text(about), "QvSystem Version 1.0.0");
  EXPECT_EQ(ItemText(about, 1000), "http://example.com/qv/");
  EXPECT_NE(SendDlgItemMessageA(about, 1042, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  Click(about, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about); }, kWait));
  Click(launcher, IDCANCEL);
  EXPECT_EQ(host.WaitExit(kWait), 0);
}
