#pragma once
#include <windows.h>

#include <cstdint>

// The logo animation: the 272 x 80 logo bitmap appears in the middle of the host's window in randomly
// ordered 2 x 2-pixel blocks, stays for about two seconds and disappears the same way into white.
class WPLG001 {
 public:
  static constexpr int kLogoWidth = 272;
  static constexpr int kLogoHeight = 80;
  static constexpr int kColumns = kLogoWidth / 2;
  static constexpr int kBlocks = kColumns * (kLogoHeight / 2);
  static constexpr int kQueueSize = 160;
  static constexpr int kRevealPerFrame = 80;
  static constexpr int kErasePerFrame = 160;
  static constexpr int kWarmupCalls = 10;
  static constexpr int kFirstErasePhase = 120;
  static constexpr int kDonePhase = 130;
  static constexpr int kLogoBitmapId = 101;

  explicit WPLG001(HINSTANCE instance);
  virtual ~WPLG001();

  bool Initialize(HWND window);
  bool FrameMove();
  bool Render();
  void Release();

  // Read by the tests: the order the blocks come in and the animation's progress.
  const int32_t* Order() const { return mc_order; }
  int32_t Phase() const { return mc_phase; }
  int32_t NextIndex() const { return mc_nextIndex; }

 private:
  struct Block {
    int32_t x, y;
  };
  void prvShuffle();
  void prvFillQueue(int count);

  Block mc_queue[kQueueSize];
  int32_t mc_order[kBlocks];
  HWND mc_window = nullptr;
  HINSTANCE mc_instance;
  RECT mc_clientRect = {};
  HBITMAP mc_logoBitmap = nullptr;
  HBITMAP mc_whiteBitmap = nullptr;
  HBITMAP mc_backBitmap = nullptr;
  int32_t mc_nextIndex = 0;
  uint8_t mc_rendered = 0;
  int32_t mc_warmupCalls = 0;
  int32_t mc_phase = 0;  // 0 reveal, 1..119 hold, 120..129 erase, 130 done
};
