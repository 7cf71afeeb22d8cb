#pragma once
#include "Util/NFrameClock.h"
#include "Windows/NWindow.h"

// A window driven by a fixed-rate frame loop: FrameMove at a set rate, Render from WM_PAINT (window mode)
// or from the loop (full-screen mode), drawing skipped to catch up when frames run late (asynchronous
// mode), per-second statistics, and no work while in the background unless told otherwise.
class NWindowFM : public NWindow {
 public:
  NWindowFM(HINSTANCE instance, const char* caption, const char* className, unsigned displayMode,
            unsigned asyncRender, bool useQpc, bool allowMultiple, bool execInBackground);
  ~NWindowFM() override;

  int Run() override;
  // time: the frame's start reading (a double holds every 32-bit reading exactly).
  virtual bool FrameMove(double time) = 0;
  virtual bool Render() = 0;
  virtual void AfterMove();
  virtual void OnSecond();

  void SetFps(unsigned fps);
  void SetDisplayMode(unsigned mode);
  unsigned DisplayMode() const { return mc_displayMode; }
  unsigned AsyncRender() const { return mc_asyncRender; }
  bool UsesQpc() const { return mc_useQpc; }
  uint32_t FramesThisSecond() const { return mc_framesThisSecond; }
  uint32_t DrawsThisSecond() const { return mc_drawsThisSecond; }

  uint32_t mc_skipLimit = 3;

 protected:
  int RunFrames();
  uint32_t prvReadTimer() const;
  bool prvWaitForFrame(MSG& msg);
  void prvRedraw(bool now);
  void prvAfterDraw();
  static LRESULT CALLBACK stprvPaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  bool mc_useQpc;
  bool mc_execInBackground;
  unsigned mc_displayMode;
  unsigned mc_asyncRender;
  NFrameClock mc_clock;
  uint32_t mc_ticksPerSecond = 0;
  bool mc_modeChanged = true;
  uint32_t mc_framesThisSecond = 0;
  uint32_t mc_drawsThisSecond = 0;
};
