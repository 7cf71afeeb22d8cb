#pragma once
#include <windows.h>

#include <string>

// One top-level window: registers its class, creates the window with an exact client size, optionally
// refuses a second instance through a mutex named by the caption, and dispatches messages to virtual
// operations. One window object is live at a time; the static procedure dispatches through it.
class NWindow {
 public:
  NWindow(HINSTANCE instance, const char* caption, const char* className, bool allowMultiple);

  virtual void PreRegisterClass(WNDCLASSEXA& wc);
  virtual LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual DWORD ExStyle();
  virtual DWORD Style();
  virtual int AccelId();
  virtual void OnActivate(bool active, bool byClick);
  virtual int Run();
  virtual bool Begin();
  virtual void OnDestroy();
  virtual ~NWindow();

  bool Create(int showCommand, int x, int y, int clientWidth, int clientHeight, int backgroundStockObject);
  int RunWindow();

  HWND GetHwnd() const { return mc_window; }
  bool IsDestroyed() const { return mc_destroyed; }
  static NWindow* Current() { return s_current; }
  static bool IsActive() { return s_active; }

 protected:
  static LRESULT CALLBACK stprvWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Offers msg to this window's accelerators, else translates and dispatches it.
  void prvDispatch(MSG& msg);

  HANDLE mc_mutex = nullptr;
  bool mc_allowMultiple;
  HINSTANCE mc_instance;
  HWND mc_window = nullptr;
  HACCEL mc_accelerators = nullptr;
  std::string mc_caption;
  std::string mc_className;
  bool mc_destroyed = false;

  static NWindow* s_current;
  static bool s_active;
  static bool s_processInitDone;
};
