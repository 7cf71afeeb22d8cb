/*
 * Creates a main window, runs its message loop and routes its messages to virtual methods. Create
 * registers the class and makes the window; RunWindow then calls Begin and enters the loop.
 * Windows calls the static stprvWindowProc, which finds the object through s_current, so messages
 * go to the object that last set it. WM_DESTROY leads to OnDestroy and then, in the default
 * WndProc, to the quit message that ends Run.
 */
#include "Windows/NWindow.h"

#include <commctrl.h>

#include <locale>

NWindow* NWindow::s_current = nullptr;
bool NWindow::s_active = false;
bool NWindow::s_processInitDone = false;

NWindow::NWindow(HINSTANCE instance, const char* caption, const char* className, bool allowMultiple)
    : mc_allowMultiple(allowMultiple),
      mc_instance(instance),
      mc_caption(caption ? caption : ""),
      mc_className(className ? className : "") {}

NWindow::~NWindow() {
  if (mc_window && IsWindow(mc_window)) {
    // Cleared before DestroyWindow so that WM_DESTROY goes to DefWindowProcA. The derived part of
    // the object is already gone, and its overrides can no longer be reached.
    if (s_current == this) s_current = nullptr;
    DestroyWindow(mc_window);
  }
  if (s_current == this) s_current = nullptr;
  if (mc_mutex) CloseHandle(mc_mutex);
  // Follows the window's destruction, because a class cannot be unregistered while a window of it
  // exists.
  UnregisterClassA(mc_className.c_str(), mc_instance);
}

void NWindow::PreRegisterClass(WNDCLASSEXA&) {}
DWORD NWindow::ExStyle() { return 0; }
DWORD NWindow::Style() { return WS_OVERLAPPEDWINDOW; }
int NWindow::AccelId() { return -1; }
void NWindow::OnActivate(bool, bool) {}
bool NWindow::Begin() { return true; }
void NWindow::OnDestroy() {}

LRESULT NWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      ShowWindow(hwnd, SW_HIDE);
      PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
      // DefWindowProcA answers WM_CLOSE by destroying the window, so by default Escape ends the
      // program through WM_DESTROY.
      if (wParam == VK_ESCAPE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SIZE:
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

bool NWindow::Create(int showCommand, int x, int y, int clientWidth, int clientHeight,
                     int backgroundStockObject) {
  if (mc_window || !mc_instance || mc_caption.empty() || mc_className.empty()) return false;

  if (!s_processInitDone) {
    // Set before the work, so the setup is attempted once per process whatever its outcome.
    s_processInitDone = true;
    try {
      std::locale::global(std::locale("japanese"));
    } catch (const std::exception&) {
      // The C++ library may not know the name; the C run-time locale below is what texts depend on.
    }
    setlocale(LC_ALL, "japanese");
    InitCommonControls();
  }

  if (!mc_allowMultiple) {
    // A handle left from an earlier attempt is closed first; otherwise OpenMutexA would find this
    // object's own mutex and report another instance.
    if (mc_mutex) {
      CloseHandle(mc_mutex);
      mc_mutex = nullptr;
    }
    if (HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mc_caption.c_str())) {
      CloseHandle(other);
      return false;
    }
    mc_mutex = CreateMutexA(nullptr, FALSE, mc_caption.c_str());
  }

  // Has to be set before CreateWindowExA, which already sends messages to stprvWindowProc.
  // mc_window is still null while they are handled.
  s_current = this;

  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = &NWindow::stprvWindowProc;
  wc.hInstance = mc_instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(backgroundStockObject));
  wc.lpszClassName = mc_className.c_str();
  // Runs after the defaults are filled in, so a derived class can change any of them before
  // registration.
  PreRegisterClass(wc);
  if (!RegisterClassExA(&wc)) return false;

  mc_window = CreateWindowExA(ExStyle(), mc_className.c_str(), mc_caption.c_str(), Style(), 0, 0, clientWidth,
                              clientHeight, nullptr, nullptr, mc_instance, nullptr);
  if (!mc_window) return false;

  if (AccelId() >= 0) mc_accelerators = LoadAcceleratorsA(mc_instance, MAKEINTRESOURCEA(AccelId()));

  RECT window, client;
  GetWindowRect(mc_window, &window);
  GetClientRect(mc_window, &client);
  // Adds the frame to the wanted client size. If an outer width of 640 leaves 624 for the client,
  // 640 + 640 - 624 = 656 is needed.
  const int outerWidth = (window.right - window.left) + clientWidth - (client.right - client.left);
  const int outerHeight = (window.bottom - window.top) + clientHeight - (client.bottom - client.top);
  MoveWindow(mc_window, x, y, outerWidth, outerHeight, FALSE);

  ShowWindow(mc_window, showCommand);
  UpdateWindow(mc_window);
  return true;
}

void NWindow::prvDispatch(MSG& msg) {
  // A keystroke translated to a command is finished here and must not be dispatched again as a
  // key.
  if (mc_accelerators && TranslateAcceleratorA(msg.hwnd, mc_accelerators, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

int NWindow::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) prvDispatch(msg);
  return static_cast<int>(msg.wParam);
}

int NWindow::RunWindow() {
  if (Begin()) return Run();
  // Begin refused, so the window is destroyed and the queue is drained up to WM_QUIT. A quit
  // message left behind would end the next message loop of this thread at once.
  DestroyWindow(mc_window);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) prvDispatch(msg);
  return -1;
}

LRESULT CALLBACK NWindow::stprvWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  NWindow* self = s_current;
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_ACTIVATE:
      // The high word says whether the window is minimised: a minimised window losing the focus is inactive.
      s_active = LOWORD(wParam) != WA_INACTIVE;
      self->OnActivate(s_active, LOWORD(wParam) == WA_CLICKACTIVE);
      // WndProc still sees the activation, but its result is dropped and 0 is returned.
      self->WndProc(hwnd, msg, wParam, lParam);
      return 0;
    case WM_DESTROY:
      // Set before the hook, so OnDestroy already finds the window marked as destroyed.
      self->mc_destroyed = true;
      self->OnDestroy();
      return self->WndProc(hwnd, msg, wParam, lParam);
    default:
      return self->WndProc(hwnd, msg, wParam, lParam);
  }
}
