/*
 * Runs a game module inside a host window. Initialize loads the module, binds its exports into the
 * shared table g_gameExports, checks for a second run and creates the window hidden. After that
 * the window procedure and the overridden callbacks pass messages, frames and drawing to the
 * module through the table. Optional exports stay null when the module lacks them and are tested
 * before each call. Cleanup drops the library and empties the table, so it belongs after the
 * window has finished.
 */
#include "QvGame.h"

#include <cstdio>
#include <vector>

#include "Windows/NWinUtil.h"

QvGameExports g_gameExports = {};

QvGame::QvGame(HINSTANCE instance, const char* productName, const char* title, const char* className,
               unsigned displayMode, unsigned asyncRender, bool useQpc, bool allowMultiple,
               bool execInBackground, bool stopScreenSaver)
    : NWindowFM(instance, title, className, displayMode, asyncRender, useQpc, allowMultiple, execInBackground),
      mc_productName(productName ? productName : ""),
      mc_stopScreenSaver(stopScreenSaver) {}

QvGame::~QvGame() { Cleanup(); }

// Can be called repeatedly, as Initialize, RunGame and the destructor do: whatever is released is
// also nulled or cleared, so a second call finds nothing to do.
void QvGame::Cleanup() {
  mc_library.reset();
  // The addresses belong to the library object just dropped, so they must not outlive it.
  g_gameExports = QvGameExports{};
  if (!mc_savedDirectory.empty()) {
    SetCurrentDirectoryA(mc_savedDirectory.c_str());
    mc_savedDirectory.clear();
  }
  if (mc_runMutex) {
    CloseHandle(mc_runMutex);
    mc_runMutex = nullptr;
  }
}

// False means a null path, a missing required export, another running copy or no window. Some of
// these exits leave the library and saved directory in place until the caller's Cleanup or the
// destructor releases them.
bool QvGame::Initialize(const char* modulePath, unsigned fps, unsigned skipLimit, bool showInfo) {
  if (!modulePath) return false;
  Cleanup();

  // With a size of 0 the call returns the buffer size it needs. The directory is noted before the
  // module loads, so Cleanup can return to it whatever the module changes.
  const DWORD length = GetCurrentDirectoryA(0, nullptr);
  if (length > 0) {
    std::vector<char> directory(length + 1);
    if (GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()) > 0) {
      mc_savedDirectory = directory.data();
    }
  }

  mc_showInfo = showInfo;
  mc_hostIcon = LoadIconA(mc_instance, MAKEINTRESOURCEA(IDI_QVSYSTEM_GAME));
  SetFps(fps);
  mc_skipLimit = skipLimit;
  // The host icon and this path must be set before Create, since PreRegisterClass draws on both.
  mc_modulePath = modulePath;

  // A module that does not load fails the binding below with the module message.
  mc_library.reset(new NDllCtrl);
  mc_library->Initialize(nullptr, modulePath);
  if (!prvBindExports()) return false;

  char text[128];
  // A module without DLL_EX_IsMultiBoot counts as one that allows a single run only.
  if (!(g_gameExports.isMultiBoot && g_gameExports.isMultiBoot())) {
    // A handle still held by this object would make the OpenMutexA test below find our own mutex
    // and report a second run.
    if (mc_runMutex) {
      CloseHandle(mc_runMutex);
      mc_runMutex = nullptr;
    }
    if (HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mc_className.c_str())) {
      CloseHandle(other);
      std::snprintf(text, sizeof(text), "%s\r\nこのアプリケーションは多重起動できません。", mc_className.c_str());
      MessageBoxA(nullptr, text, "Error.", MB_TOPMOST | MB_SETFOREGROUND);
      return false;
    }
    // The mutex is never waited on; its mere existence under the class name marks the game as
    // running, so the handle stays open until Cleanup.
    mc_runMutex = CreateMutexA(nullptr, FALSE, mc_className.c_str());
  }

  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // Half of the space left over: a work area of 1920 by 1040 gives x = 640 and y = 280. WM_CREATE
  // centres the window again.
  const int x = ((area.right - area.left) - 640) >> 1;
  const int y = ((area.bottom - area.top) - 480) >> 1;
  if (!Create(SW_HIDE, x, y, 640, 480, BLACK_BRUSH)) {
    std::snprintf(text, sizeof(text), "%s\r\nアプリケーションの初期化に失敗しました。", mc_className.c_str());
    MessageBoxA(nullptr, text, "Error.", MB_TOPMOST | MB_SETFOREGROUND);
    Cleanup();
    return false;
  }
  return true;
}

// Empties the table first so no pointer of an earlier module remains. The four exports tested
// below are required; the later ones may stay null.
bool QvGame::prvBindExports() {
  g_gameExports = QvGameExports{};
  QvGameExports& e = g_gameExports;
  NDllCtrl& lib = *mc_library;
  e.frameMove = lib.GetProc<QvGameExports::FrameMoveFn>("DLL_FrameMove");
  e.render = lib.GetProc<QvGameExports::RenderFn>("DLL_Render");
  e.init = lib.GetProc<QvGameExports::InitFn>("DLL_Init");
  e.destroy = lib.GetProc<QvGameExports::DestroyFn>("DLL_Destroy");
  if (!e.destroy) e.destroy = lib.GetProc<QvGameExports::DestroyFn>("DLL_Release");
  if (!e.frameMove || !e.render || !e.init || !e.destroy) {
    char text[256];
    std::snprintf(text, sizeof(text), "%s が不正です。", mc_modulePath.c_str());
    MessageBoxA(mc_window, text, "ゲームデータチェック", MB_ICONHAND);
    return false;
  }
  e.messageProc = lib.GetProc<QvGameExports::MessageProcFn>("DLL_EX_MessageProc");
  e.changeActivate =
      lib.GetProc<QvGameExports::ChangeActivateFn>("DLL_EX_ChangeActivate");
  e.changeDevice = lib.GetProc<QvGameExports::ChangeDeviceFn>("DLL_EX_ChangeDevice");
  e.screenShot = lib.GetProc<QvGameExports::ScreenShotFn>("DLL_EX_ScreenShot");
  e.closeWindow = lib.GetProc<QvGameExports::CloseWindowFn>("DLL_EX_CloseWindow");
  e.isMultiBoot = lib.GetProc<QvGameExports::IsMultiBootFn>("DLL_EX_IsMultiBoot");
  return true;
}

// The module's own "ICON" resource wins; the host's icon covers both a module that cannot be
// opened here and one without that resource.
void QvGame::PreRegisterClass(WNDCLASSEXA& wc) {
  NDllCtrl iconSource;
  HICON icon = nullptr;
  if (iconSource.Initialize(nullptr, mc_modulePath.c_str())) icon = LoadIconA(iconSource.Module(), "ICON");
  if (!icon) icon = mc_hostIcon;
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

DWORD QvGame::Style() { return WS_SYSMENU; }
int QvGame::AccelId() { return IDA_QVGAME; }

void QvGame::OnActivate(bool, bool) {
  if (g_gameExports.changeActivate) g_gameExports.changeActivate(IsActive());
}

// The module's init returns the starting display mode, 0 for a window or 1 for full screen; any
// other value means it failed.
bool QvGame::Begin() {
  const int result = g_gameExports.init(mc_window);
  if (result != 0 && result != 1) return false;
  SetDisplayMode(static_cast<unsigned>(result));
  return true;
}

void QvGame::OnDestroy() {
  if (g_gameExports.destroy) g_gameExports.destroy();
}

bool QvGame::FrameMove(double time) {
  // Going through 64 bits drops the fraction and wraps large times, where a direct conversion to
  // int would be undefined: 3000000000.0 becomes -1294967296.
  const int32_t reading = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(time)));
  return g_gameExports.frameMove(reading) != 0;
}

bool QvGame::Render() { return g_gameExports.render() != 0; }

// The module sees each message first, and a nonzero answer ends the handling, so it can also keep
// WM_CLOSE or WM_DESTROY from the cases below.
LRESULT QvGame::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_gameExports.messageProc && g_gameExports.messageProc(hwnd, msg, wParam, lParam)) return 0;
  // Windows uses the low four bits of this wParam itself, so they are masked off: 0xF142 becomes
  // 0xF140, SC_SCREENSAVE. Returning here keeps the request from DefWindowProcA, which would start
  // the screen saver.
  if (mc_stopScreenSaver && msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SCREENSAVE) return 1;
  switch (msg) {
    case WM_CREATE:
      CenterWindowInWorkArea(hwnd, nullptr, true);
      CloseInputMethod(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      // A module that returns 0 here refuses the close and the window stays.
      if (g_gameExports.closeWindow && !g_gameExports.closeWindow()) return 0;
      // A detached menu is no longer destroyed together with the window, so it has to be destroyed
      // by hand.
      if (HMENU menu = GetMenu(hwnd)) {
        SetMenu(hwnd, nullptr);
        DestroyMenu(menu);
      }
      DestroyWindow(hwnd);
      return 0;
    case WM_KEYUP:
      // Print Screen reaches a window as a key release without a key press, hence WM_KEYUP.
      if (wParam == VK_SNAPSHOT && g_gameExports.screenShot) g_gameExports.screenShot();
      return 0;
    case WM_COMMAND:
      prvOnCommand(LOWORD(wParam));
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void QvGame::prvOnCommand(WORD id) {
  if (id == IDM_CHANGE_DEVICE) {
    if (!g_gameExports.changeDevice) return;
    // The answer reads like that of init: 0 or 1 is the new mode. Anything else destroys the
    // window directly, without asking closeWindow.
    const int mode = g_gameExports.changeDevice();
    if (mode == 0 || mode == 1) {
      SetDisplayMode(static_cast<unsigned>(mode));
    } else {
      DestroyWindow(mc_window);
    }
  } else if (id == IDM_CLOSE_GAME) {
    // Sent as WM_CLOSE rather than destroying the window, so the module can still refuse.
    SendMessageA(mc_window, WM_CLOSE, 0, 0);
  }
}

// Rewrites the caption with the current counts, for example "Name [ WIN MODE 同期 マルチメディアタイマー : 処理
// 60 : 描画 60 ]". Without showInfo the caption given at creation stays.
void QvGame::OnSecond() {
  if (!mc_showInfo) return;
  char title[256];
  std::snprintf(title, sizeof(title), "%s [ %s %s %s : 処理 %u : 描画 %u ]", mc_productName.c_str(),
                DisplayMode() == 0 ? "WIN MODE" : "FULL MODE", AsyncRender() ? "処理優先" : "同期",
                UsesQpc() ? "高分解能パフォーマンスタイマー" : "マルチメディアタイマー",
                static_cast<unsigned>(FramesThisSecond()), static_cast<unsigned>(DrawsThisSecond()));
  SetWindowTextA(mc_window, title);
}
