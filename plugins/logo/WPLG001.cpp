/*
 * Reveals and then erases a logo by blitting small blocks into an off-screen bitmap that is copied
 * whole to the window. Initialize loads the logo, makes the white bitmaps and shuffles the block
 * order; after that FrameMove and Render are meant to alternate. FrameMove advances the phase and
 * queues a batch of blocks, and Render draws that batch and sets mc_rendered, which allows the
 * next one. The back bitmap keeps its pixels between frames, so batches add up.
 */
#include "WPLG001.h"

#include <initializer_list>

#include "Base/NCrtRand.h"

WPLG001::WPLG001(HINSTANCE instance) : mc_instance(instance) {
  for (Block& b : mc_queue) b = {-1, -1};
  for (int32_t& v : mc_order) v = 0;
}

WPLG001::~WPLG001() { Release(); }

bool WPLG001::Initialize(HWND window) {
  mc_window = window;
  NCrtSrand(GetTickCount());
  GetClientRect(window, &mc_clientRect);
  // Frees the bitmaps of an earlier start before their handles are overwritten. It also zeroes
  // mc_order, so the shuffle has to come after it.
  Release();

  mc_logoBitmap = LoadBitmapA(mc_instance, MAKEINTRESOURCEA(kLogoBitmapId));
  if (!mc_logoBitmap) {
    MessageBoxA(nullptr, "イメージの読み込みに失敗しました", "Error", MB_TOPMOST | MB_SETFOREGROUND);
    return false;
  }
  const int width = mc_clientRect.right - mc_clientRect.left;
  const int height = mc_clientRect.bottom - mc_clientRect.top;
  HDC windowDc = GetDC(window);
  if (!windowDc) return false;
  bool ok = false;
  // Made to match the window DC because a new memory DC holds a monochrome bitmap, and bitmaps
  // matched to that would be monochrome too.
  mc_backBitmap = CreateCompatibleBitmap(windowDc, width, height);
  mc_whiteBitmap = CreateCompatibleBitmap(windowDc, kLogoWidth, kLogoHeight);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  if (mc_backBitmap && mc_whiteBitmap && memoryDc) {
    HGDIOBJ old = SelectObject(memoryDc, mc_backBitmap);
    PatBlt(memoryDc, 0, 0, width, height, WHITENESS);
    SelectObject(memoryDc, mc_whiteBitmap);
    PatBlt(memoryDc, 0, 0, kLogoWidth, kLogoHeight, WHITENESS);
    SelectObject(memoryDc, old);
    prvShuffle();
    ok = true;
  }
  if (memoryDc) DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return ok;
}

void WPLG001::prvShuffle() {
  static int32_t pool[kBlocks];
  for (int32_t i = 0; i < kBlocks; ++i) pool[i] = i;
  int32_t n = kBlocks;
  for (int32_t i = 0; i < kBlocks; ++i) {
    const int32_t k = NCrtRand() % n;
    mc_order[i] = pool[k];
    // Fills the hole with the last unused number, so no block comes twice: with n = 5440 and k =
    // 3, block 3 is taken, pool[3] becomes 5439 and n drops to 5439.
    pool[k] = pool[n - 1];
    --n;
  }
  mc_nextIndex = 0;
}

void WPLG001::prvFillQueue(int count) {
  for (int i = 0; i < count; ++i) {
    Block& b = mc_queue[i];
    b = {-1, -1};
    if (mc_nextIndex < kBlocks) {
      const int32_t v = mc_order[mc_nextIndex++];
      // Block 137 is column 1, row 1, so pixel (2, 2). Slots past the end of the order stay at -1,
      // which Render skips.
      b = {(v % kColumns) * 2, (v / kColumns) * 2};
    }
  }
  mc_rendered = 0;
}

bool WPLG001::FrameMove() {
  if (mc_warmupCalls < kWarmupCalls) {
    ++mc_warmupCalls;
    return true;
  }
  if (mc_phase == 0) {
    // A batch replaced before it was drawn would be missing from the back bitmap. 5440 blocks at
    // 80 a batch take 68 fills.
    if (mc_rendered) prvFillQueue(kRevealPerFrame);
    if (mc_nextIndex >= kBlocks) {
      prvShuffle();
      mc_phase = 1;
    }
    return true;
  }
  if (mc_phase < kFirstErasePhase) {
    ++mc_phase;
    return true;
  }
  if (mc_phase < kDonePhase) {
    if (mc_rendered) prvFillQueue(kErasePerFrame);
    // There is no reshuffle here, so after 34 fills the index stays at 5440 and the last phases
    // pass at one per call.
    if (mc_nextIndex >= kBlocks) ++mc_phase;
    return true;
  }
  ++mc_phase;
  return false;
}

bool WPLG001::Render() {
  mc_rendered = 1;
  // Before the start (the host draws while its window grows) and after a failed start there is no back
  // buffer to show.
  if (!mc_backBitmap || !mc_logoBitmap || !mc_whiteBitmap) return true;

  HDC windowDc = GetDC(mc_window);
  if (!windowDc) return false;
  HDC source = CreateCompatibleDC(windowDc);
  HDC destination = CreateCompatibleDC(windowDc);
  if (!source || !destination) {
    if (source) DeleteDC(source);
    if (destination) DeleteDC(destination);
    ReleaseDC(mc_window, windowDc);
    return false;
  }
  HGDIOBJ oldSource = SelectObject(source, mc_phase >= kFirstErasePhase ? mc_whiteBitmap : mc_logoBitmap);
  HGDIOBJ oldDestination = SelectObject(destination, mc_backBitmap);

  const int width = mc_clientRect.right - mc_clientRect.left;
  const int height = mc_clientRect.bottom - mc_clientRect.top;
  // A 640 x 480 client area puts the logo at (184, 200).
  const int left = (width - kLogoWidth) >> 1;
  const int top = (height - kLogoHeight) >> 1;
  const int count = mc_phase < kFirstErasePhase ? kRevealPerFrame : kErasePerFrame;
  for (int i = 0; i < count; ++i) {
    const Block& b = mc_queue[i];
    if (b.x >= 0 && b.y >= 0) BitBlt(destination, left + b.x, top + b.y, 2, 2, source, b.x, b.y, SRCCOPY);
  }
  BitBlt(windowDc, 0, 0, width, height, destination, 0, 0, SRCCOPY);

  // The bitmaps outlive these DCs, and GDI cannot delete a bitmap that is still selected into one.
  SelectObject(source, oldSource);
  SelectObject(destination, oldDestination);
  DeleteDC(source);
  DeleteDC(destination);
  ReleaseDC(mc_window, windowDc);
  return true;
}

void WPLG001::Release() {
  for (HBITMAP* bitmap : {&mc_logoBitmap, &mc_whiteBitmap, &mc_backBitmap}) {
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
  for (Block& b : mc_queue) b = {-1, -1};
  for (int32_t& v : mc_order) v = 0;
}
