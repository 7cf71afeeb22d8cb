/*
 * Runs the start-up window as a state machine that FrameMove advances by at most one state per
 * call, while Render draws what the current state needs. Initialize must succeed first: it binds
 * the plug-in's functions into the global g_logoExports, creates the hidden window and loads the
 * loading picture. The plug-in draws up to the end of its animation; from the module search on,
 * this class paints the window itself. Key and mouse input reaches the same state variable through
 * WndProc.
 */
#include "QvLogo.h"

#include "QvResLibrary.h"
#include "QvSystem.h"
#include "Windows/NWinUtil.h"

// Shared by binding, frame calls and OnDestroy; the pointers are valid only while mc_plugin holds
// the plug-in, so Release clears both together.
QvLogoExports g_logoExports = {};

namespace {
constexpr int kClientWidth = 640, kClientHeight = 480;
// The order matters: Render compares with <= kAnimate to decide who draws, and kGrow must stay 0
// because mc_state starts at 0.
enum State { kGrow, kStartPlugin, kAnimate, kSearch, kLoaded, kShrinkHeight, kShrinkWidth, kClose };
}  // namespace

QvLogo::QvLogo(HINSTANCE instance, const char* caption)
    : NWindowFM(instance, caption, caption, 0, 0, false, false, true) {}

QvLogo::~QvLogo() { Release(); }

void QvLogo::Release() {
  mc_plugin.reset();
  g_logoExports = QvLogoExports{};
  mc_loadingPicture.reset();
  mc_system = nullptr;
}

bool QvLogo::Initialize(QvSystem* system) {
  // Dropping earlier state first means a second call starts without the old plug-in, exports or
  // picture.
  Release();
  if (!system) return false;
  SetFps(60);
  mc_skipLimit = 3;

  // By full path: only the plug-in beside the host is the host's.
  mc_plugin.reset(new NDllCtrl);
  if (!mc_plugin->Initialize(ModuleFolder(mc_instance).c_str(), "QvLogo.dll") || !prvBindExports()) return false;

  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  mc_workWidth = area.right - area.left;
  mc_workHeight = area.bottom - area.top;
  mc_outerWidth = mc_outerHeight = 0;
  // Created hidden with no size; the first prvPlace call in kGrow makes it visible.
  if (!Create(SW_HIDE, mc_workWidth / 2, mc_workHeight / 2, 0, 0, WHITE_BRUSH)) return false;

  mc_system = system;
  // A local is enough, because the library is needed only until the picture has been decoded
  // below.
  NDllCtrl resources;
  if (!resources.Initialize(nullptr, ResLibraryPath(mc_instance).c_str())) return false;
  mc_loadingPicture.reset(new NDCBITMAP);
  return LoadNcmpPicture(*mc_loadingPicture, mc_window, resources.Module(), "NCMP_NOW_LOADING");
}

bool QvLogo::prvBindExports() {
  QvLogoExports& e = g_logoExports;
  e.frameMove = mc_plugin->GetProc<QvLogoExports::FrameMoveFn>("DLL_FrameMove");
  e.render = mc_plugin->GetProc<QvLogoExports::RenderFn>("DLL_Render");
  e.init = mc_plugin->GetProc<QvLogoExports::InitFn>("DLL_Init");
  e.destroy = mc_plugin->GetProc<QvLogoExports::DestroyFn>("DLL_Destroy");
  // The second name is tried only when the first is absent. A failed bind can leave the table
  // partly filled, which is why OnDestroy tests its pointer.
  if (!e.destroy) e.destroy = mc_plugin->GetProc<QvLogoExports::DestroyFn>("DLL_Release");
  return e.frameMove && e.render && e.init && e.destroy;
}

DWORD QvLogo::ExStyle() { return 0; }
DWORD QvLogo::Style() { return WS_POPUP | WS_BORDER; }

void QvLogo::OnDestroy() {
  if (g_logoExports.destroy) g_logoExports.destroy();
}

void QvLogo::prvPlace() {
  SetWindowPos(mc_window, HWND_TOPMOST, (mc_workWidth - mc_outerWidth) / 2, (mc_workHeight - mc_outerHeight) / 2,
               mc_outerWidth, mc_outerHeight, SWP_SHOWWINDOW);
}

bool QvLogo::FrameMove(double time) {
  mc_showLoading = false;
  RECT outer, client;
  GetWindowRect(mc_window, &outer);
  GetClientRect(mc_window, &client);
  // Window sizes include the border, so it is measured each frame and added to the client size
  // aimed at.
  const int borderWidth = (outer.right - outer.left) - (client.right - client.left);
  const int borderHeight = (outer.bottom - outer.top) - (client.bottom - client.top);

  switch (mc_state) {
    case kGrow:
      mc_outerWidth += 32;
      mc_outerHeight += 24;
      // With 2 pixels of border in all, the width goal is 642: step 20 gives 640, step 21 gives
      // 672 and is cut back to 642 by 482.
      if (mc_outerWidth > kClientWidth + borderWidth || mc_outerHeight > kClientHeight + borderHeight) {
        mc_outerWidth = kClientWidth + borderWidth;
        mc_outerHeight = kClientHeight + borderHeight;
        mc_state = kStartPlugin;
      }
      prvPlace();
      break;
    case kStartPlugin:
      // The plug-in answers 1 (ready) or 0 (its picture is missing); either way the logo runs on, and
      // only a negative answer, which no plug-in of this system gives, ends the logo.
      if (g_logoExports.init(mc_window) < 0) return false;
      mc_state = kAnimate;
      break;
    case kAnimate:
      // Converting through 64 bits keeps times beyond the int range defined: 3000000000 arrives as
      // -1294967296. A zero answer means the animation is over.
      if (!g_logoExports.frameMove(static_cast<int>(static_cast<int64_t>(time)))) mc_state = kSearch;
      break;
    case kSearch:
      mc_system->ScanPlugins();
      mc_showLoading = true;
      mc_state = kLoaded;
      break;
    // Keeps the loading picture up for one more frame before the shrinking starts, as the flag is
    // cleared at the top of every call.
    case kLoaded:
      mc_showLoading = true;
      mc_state = kShrinkHeight;
      break;
    case kShrinkHeight:
      mc_outerHeight -= 36;
      // Stops at one client pixel. From 482 with a 2-pixel border, 13 steps leave 14, and the 14th
      // is raised to 3.
      if (mc_outerHeight < borderHeight + 1) {
        mc_outerHeight = borderHeight + 1;
        mc_state = kShrinkWidth;
      }
      prvPlace();
      break;
    case kShrinkWidth:
      mc_outerWidth -= 48;
      if (mc_outerWidth < borderWidth + 1) {
        mc_outerWidth = borderWidth + 1;
        mc_state = kClose;
      }
      prvPlace();
      break;
    default:
      return false;
  }
  return true;
}

bool QvLogo::Render() {
  // This covers kGrow too, so the plug-in's render can be called before its init.
  if (mc_state <= kAnimate) return g_logoExports.render() != 0;
  HDC dc = GetDC(mc_window);
  if (!dc) return true;
  PatBlt(dc, 0, 0, kClientWidth, kClientHeight, WHITENESS);
  if (mc_showLoading && mc_loadingPicture && mc_loadingPicture->Handle()) {
    if (HDC memory = CreateCompatibleDC(dc)) {
      HGDIOBJ old = SelectObject(memory, mc_loadingPicture->Handle());
      // Centres the 128 x 32 picture: (640 - 128) / 2 = 256 and (480 - 32) / 2 = 224.
      BitBlt(dc, 256, 224, 128, 32, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteDC(memory);
    }
  }
  ReleaseDC(mc_window, dc);
  return true;
}

LRESULT QvLogo::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      CenterWindowInWorkArea(hwnd, nullptr, true);
      CloseInputMethod(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Input skips only a running animation; in the other states it is swallowed, so the search
      // cannot be started twice.
      if (mc_state == kAnimate) mc_state = kSearch;
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}
