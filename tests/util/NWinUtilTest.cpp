/*
 * Checks version strings, window placement, file lookup and library loading against real Win32
 * objects. The version, window and library tests use testmod_full.qvd from the directory of the
 * running test program, whatever the current directory is. The file test instead builds a small
 * directory tree under the current directory and removes it at its end. The tests share no state,
 * so each loads or creates what it needs.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Format/dll/NDllCtrl.h"
#include "Util/NFileCtrl.h"
#include "Windows/NWinUtil.h"

namespace {

// The test game module sits beside the test programs.
std::string TestDir() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string dir(path);
  // The + 1 keeps the trailing separator, so callers can append a file name directly. With no
  // separator at all, npos + 1 wraps to 0 and the result is empty.
  return dir.substr(0, dir.find_last_of("\\/") + 1);
}

TEST(NVersion, AllTwelveKeysOfAModule) {
  // The position in this array is the key passed to the version functions, 0 to 11. Key 7 is
  // "1.0.0", the text that the caption test expects too.
  const char* expected[] = {"Test Company",     "Test game module", "(c) test",   "No game here",
                            "テストモジュール", "testmod",          "testmod.qvd", "1.0.0",
                            "1",                "TM test",          "60",          "1,2"};
  const std::string dir = TestDir();
  HMODULE module = LoadLibraryA((dir + "testmod_full.qvd").c_str());
  ASSERT_NE(module, nullptr);
  for (int key = 0; key < 12; ++key) {
    // The starting text shows that a call replaces the string and does not append to it.
    std::string fromFile = "stale", fromModule = "stale";
    EXPECT_TRUE(GetFileVersionString(&fromFile, dir.c_str(), "testmod_full.qvd", key)) << key;
    EXPECT_EQ(fromFile, expected[key]) << key;
    EXPECT_TRUE(GetModuleVersionString(&fromModule, module, key)) << key;
    EXPECT_EQ(fromModule, expected[key]) << key;
  }
  std::string out = "stale";
  // Key 12 is one past the last valid key. The call must fail and also clear the old text.
  EXPECT_FALSE(GetFileVersionString(&out, dir.c_str(), "testmod_full.qvd", 12));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(GetFileVersionString(&out, dir.c_str(), "testmod_full.qvd", -1));
  EXPECT_FALSE(GetFileVersionString(&out, dir.c_str(), "missing.qvd", 7));
  EXPECT_FALSE(GetFileVersionString(&out, dir.c_str(), nullptr, 7));
  EXPECT_FALSE(GetModuleVersionString(&out, nullptr, 7));
  // The test program itself carries no version block.
  EXPECT_FALSE(GetModuleVersionString(&out, GetModuleHandleA(nullptr), 7));
  EXPECT_FALSE(GetWindowModuleVersionString(&out, nullptr, 7));
  FreeLibrary(module);
}

// A top-level window made by the test module, so that its version block is the window's.
class ModuleWindow {
 public:
  explicit ModuleWindow(HMODULE module) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    // The class and the window both carry the module's handle, which ties the window to the
    // module's version block and not to the test program's.
    wc.hInstance = module;
    wc.lpszClassName = "NWinUtilTestWindow";
    RegisterClassA(&wc);
    // WS_POPUP gives no border or title bar, so the window rectangle is exactly 200 x 100 and the
    // placement sums below hold.
    window = CreateWindowExA(0, wc.lpszClassName, "resource caption", WS_POPUP, 5, 7, 200, 100, nullptr, nullptr,
                             module, nullptr);
  }
  ~ModuleWindow() {
    DestroyWindow(window);
    UnregisterClassA("NWinUtilTestWindow", reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)));
  }
  HWND window;
};

TEST(NWinUtil, CentringAndVersionCaption) {
  HMODULE module = LoadLibraryA((TestDir() + "testmod_full.qvd").c_str());
  ASSERT_NE(module, nullptr);
  {
    // The inner scope destroys the window before FreeLibrary releases the module it was made with.
    ModuleWindow w(module);
    ASSERT_NE(w.window, nullptr);
    EXPECT_FALSE(CenterWindow(nullptr, nullptr, false));
    EXPECT_FALSE(SetupVersionDialog(w.window, nullptr, nullptr));

    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    ASSERT_TRUE(SetupVersionDialog(w.window, "Test", nullptr));
    RECT placed;
    GetWindowRect(w.window, &placed);
    // Without a reference window the size of the work area counts: a width of 1920 gives (1920 -
    // 200) >> 1 = 860.
    EXPECT_EQ(placed.left, ((area.right - area.left) - 200) >> 1);
    EXPECT_EQ(placed.top, ((area.bottom - area.top) - 100) >> 1);
    EXPECT_EQ(placed.right - placed.left, 200);
    char caption[128] = {};
    GetWindowTextA(w.window, caption, sizeof(caption));
    // The given name, " Version " and the module's version replace the caption set at creation.
    EXPECT_STREQ(caption, "Test Version 1.0.0");

    // Against a reference window: its size counts, its corner does not.
    HWND reference = CreateWindowExA(0, "STATIC", "", WS_POPUP, 300, 300, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(CenterWindow(w.window, reference, false));
    GetWindowRect(w.window, &placed);
    // (400 - 200) / 2 = 100 across and (300 - 100) / 2 = 100 down; adding the reference's corner
    // would give 400 for both.
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 100);
    DestroyWindow(reference);
  }
  FreeLibrary(module);
}

TEST(NFileCtrl, FindsByBackslashPathOnce) {
  // CreateDirectoryA makes one level at a time, so the parent comes first.
  CreateDirectoryA("nfile_dir", nullptr);
  CreateDirectoryA("nfile_dir\\sub", nullptr);
  FILE* f = std::fopen("nfile_dir\\sub\\x.dat", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite("12345", 1, 5, f);
  std::fclose(f);

  NFileCtrl file;
  // UINT32_MAX stands for no file, which keeps it distinct from an empty file of size 0.
  EXPECT_EQ(file.Size(), UINT32_MAX);
  ASSERT_TRUE(file.Initialize("nfile_dir/sub/", "x.dat"));
  EXPECT_EQ(file.Path(), "nfile_dir\\sub\\x.dat");
  EXPECT_EQ(file.Size(), 5u);
  EXPECT_FALSE(file.Initialize("nfile_dir/sub/", "x.dat"));  // once only

  NFileCtrl missing;
  EXPECT_FALSE(missing.Initialize("nfile_dir/", "none.dat"));
  EXPECT_EQ(missing.Path(), "nfile_dir\\none.dat");
  EXPECT_FALSE(missing.Initialize("nfile_dir/sub/", "x.dat"));  // the path stays set after a failure
  NFileCtrl unnamed;
  EXPECT_FALSE(unnamed.Initialize("nfile_dir/", nullptr));

  // RemoveDirectoryA removes only empty directories, hence file, inner directory, outer directory.
  DeleteFileA("nfile_dir\\sub\\x.dat");
  RemoveDirectoryA("nfile_dir\\sub");
  RemoveDirectoryA("nfile_dir");
}

TEST(NFileDllCtrl, LoadsOnFirstUseAndBindsExports) {
  NFileDllCtrl library;
  EXPECT_FALSE(library.Load());
  EXPECT_EQ(library.GetProcAddress("DLL_Init"), nullptr);
  ASSERT_TRUE(library.Initialize(TestDir().c_str(), "testmod_full.qvd"));
  // No Load call has succeeded up to here, so the lookup has to work without one.
  EXPECT_NE(library.GetProcAddress("DLL_Init"), nullptr);
  EXPECT_EQ(library.GetProcAddress("NoSuchExport"), nullptr);
  EXPECT_EQ(library.GetProcAddress(nullptr), nullptr);
  EXPECT_TRUE(library.Load());
}

}  // namespace
