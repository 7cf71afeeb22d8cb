#pragma once
#include <cstdint>
#include <memory>

#include "Format/dll/NDllCtrl.h"
#include "Windows/NDCBITMAP.h"
#include "Windows/NWindowFM.h"

class QvSystem;

// The logo plug-in's entry points, bound by name like a game module's.
struct QvLogoExports {
  using FrameMoveFn = uint8_t(WINAPI*)(int time);
  using RenderFn = uint8_t(WINAPI*)();
  using InitFn = int(WINAPI*)(HWND window);
  using DestroyFn = void(WINAPI*)();
  FrameMoveFn frameMove;
  RenderFn render;
  InitFn init;
  DestroyFn destroy;  // DLL_Destroy, or DLL_Release when the plug-in has no DLL_Destroy
};
extern QvLogoExports g_logoExports;

// The start-up window: grows from the centre of the screen to 640 x 480, lets the logo plug-in animate,
// searches for game modules while showing the loading picture, and shrinks away.
class QvLogo : public NWindowFM {
 public:
  QvLogo(HINSTANCE instance, const char* caption);
  ~QvLogo() override;

  bool Initialize(QvSystem* system);
  void Release();

  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  DWORD ExStyle() override;
  DWORD Style() override;
  void OnDestroy() override;
  bool FrameMove(double time) override;
  bool Render() override;

  int State() const { return mc_state; }

 private:
  bool prvBindExports();
  void prvPlace();

  QvSystem* mc_system = nullptr;
  std::unique_ptr<NDllCtrl> mc_plugin;
  std::unique_ptr<NDCBITMAP> mc_loadingPicture;
  int mc_workWidth = 0, mc_workHeight = 0;
  int mc_outerWidth = 0, mc_outerHeight = 0;
  int mc_state = 0;
  bool mc_showLoading = false;
};
