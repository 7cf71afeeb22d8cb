/*
 * Paces a window's game by a clock: each pass pumps messages until a frame is due, advances the
 * game with FrameMove, then draws. In display mode 0 prvRedraw merely invalidates the window and
 * Render runs later from WM_PAINT; in other modes prvRedraw calls Render itself. When FrameMove or
 * Render returns false, mc_destroyed stops further moves and draws, but the loop keeps pumping
 * until WM_QUIT. Timer readings and ticks per frame must share one unit, milliseconds or
 * performance-counter ticks.
 */
#include "Windows/NWindowFM.h"

#include <mmsystem.h>

#include <cmath>

NWindowFM::NWindowFM(HINSTANCE instance, const char* caption, const char* className, unsigned displayMode,
                     unsigned asyncRender, bool useQpc, bool allowMultiple, bool execInBackground)
    : NWindow(instance, caption, className, allowMultiple),
      mc_useQpc(useQpc),
      mc_execInBackground(execInBackground),
      mc_displayMode(displayMode),
      mc_asyncRender(asyncRender) {
  SetFps(60);
}

NWindowFM::~NWindowFM() {}

void NWindowFM::AfterMove() {}
void NWindowFM::OnSecond() {}

void NWindowFM::SetFps(unsigned fps) {
  // Raised to 1 so that the divisions below stay defined.
  if (fps == 0) fps = 1;
  if (mc_useQpc) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // A 10 MHz counter at 60 frames per second gives about 166,667 ticks per frame.
    mc_clock.SetTicksPerFrame(static_cast<float>(static_cast<uint32_t>(frequency.LowPart)) /
                              static_cast<float>(fps));
  } else {
    mc_clock.SetTicksPerFrame(1000.0f / static_cast<float>(fps));
  }
}

void NWindowFM::SetDisplayMode(unsigned mode) {
  mc_displayMode = mode;
  mc_modeChanged = true;
  mc_clock.RequestResync();
}

uint32_t NWindowFM::prvReadTimer() const {
  if (!mc_useQpc) return timeGetTime();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // The low half wraps, at 10 MHz about every 429 seconds.
  return counter.LowPart;
}

bool NWindowFM::prvWaitForFrame(MSG& msg) {
  for (;;) {
    // One message at most is taken per pass before the timer is read, so a busy queue cannot hold
    // back a due frame.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      prvDispatch(msg);
    }
    const uint32_t now = prvReadTimer();
    if (mc_clock.SecondDue(now, mc_ticksPerSecond)) {
      // Runs before the counters are cleared, so it can still read the totals of the second just
      // ended.
      if (!mc_destroyed) OnSecond();
      mc_framesThisSecond = 0;
      mc_drawsThisSecond = 0;
    }
    if (mc_clock.FrameDue(now)) return true;
  }
}

void NWindowFM::prvAfterDraw() {
  if (mc_modeChanged) {
    mc_modeChanged = false;
    mc_clock.RequestResync();
  }
}

void NWindowFM::prvRedraw(bool now) {
  if (mc_destroyed) return;
  if (mc_displayMode == 0) {
    InvalidateRect(mc_window, nullptr, FALSE);
    return;
  }
  // The background branch of the loop passes false, so in these modes nothing is drawn there.
  if (!now) return;
  ++mc_drawsThisSecond;
  if (!Render()) {
    // Set before sending, because WM_CLOSE is handled inside the call and must not lead to another
    // Render.
    mc_destroyed = true;
    SendMessageA(mc_window, WM_CLOSE, 0, 0);
  }
  prvAfterDraw();
}

LRESULT CALLBACK NWindowFM::stprvPaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = dynamic_cast<NWindowFM*>(s_current);
  if (msg == WM_PAINT && self && !self->mc_destroyed && self->mc_displayMode == 0) {
    PAINTSTRUCT ps;
    // BeginPaint validates the window; without it WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    ++self->mc_drawsThisSecond;
    if (!self->Render()) {
      self->mc_destroyed = true;
      SendMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    EndPaint(hwnd, &ps);
    self->prvAfterDraw();
    return 0;
  }
  return stprvWindowProc(hwnd, msg, wParam, lParam);
}

int NWindowFM::Run() { return RunFrames(); }

int NWindowFM::RunFrames() {
  SetWindowLongPtrA(mc_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NWindowFM::stprvPaintProc));

  UINT period = 0;
  if (mc_useQpc) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    mc_ticksPerSecond = frequency.LowPart;
  } else {
    TIMECAPS caps = {};
    timeGetDevCaps(&caps, sizeof(caps));
    period = caps.wPeriodMin;
    timeBeginPeriod(period);
    mc_ticksPerSecond = 1000;
  }

  ShowWindow(mc_window, SW_SHOW);
  SetForegroundWindow(mc_window);
  int32_t lastWholeTicks = -1;
  NFrameSkipper skipper;

  MSG msg = {};
  for (;;) {
    // Notices a rate changed by SetFps: in milliseconds, going from 60 to 30 frames moves this
    // from 16 to 33. The initial -1 forces a resync on the first pass.
    const int32_t wholeTicks = static_cast<int32_t>(mc_clock.TicksPerFrame());
    if (wholeTicks != lastWholeTicks) {
      lastWholeTicks = wholeTicks;
      mc_clock.RequestResync();
    }
    if (!prvWaitForFrame(msg)) break;

    if (!mc_execInBackground && (!s_active || GetForegroundWindow() != mc_window)) {
      Sleep(30);
      // Back in the foreground the timing starts afresh, however long the pause was.
      mc_clock.RequestResync();
      if (!mc_destroyed) {
        AfterMove();
        prvRedraw(false);
      }
      continue;
    }

    const uint32_t now = prvReadTimer();
    if (mc_clock.StartFrame(now)) {
      mc_framesThisSecond = 0;
      mc_drawsThisSecond = 0;
    }

    if (!mc_destroyed && !FrameMove(static_cast<double>(now))) {
      mc_destroyed = true;
      PostMessageA(mc_window, WM_CLOSE, 0, 0);
    }
    ++mc_framesThisSecond;
    if (!mc_destroyed) AfterMove();

    const uint32_t after = prvReadTimer();
    if (mc_destroyed) continue;

    bool lateDraw = false;
    if (mc_asyncRender && mc_clock.IsLate(after)) {
      lateDraw = skipper.DrawLateFrame(mc_skipLimit);
      if (lateDraw) prvRedraw(true);
    } else {
      prvRedraw(true);
    }

    const uint32_t end = prvReadTimer();
    // Asynchronous mode keeps its backlog while draws are skipped, so that moves can catch up, and
    // drops it after a late draw.
    if ((!mc_asyncRender && mc_clock.IsLate(end)) || lateDraw) mc_clock.GiveUpLostTime(end);
  }

  if (!mc_useQpc) timeEndPeriod(period);
  return static_cast<int>(msg.wParam);
}
