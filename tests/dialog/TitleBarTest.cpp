// The window frames of this prefix: Wine draws a title bar's buttons with glyphs of its own symbol font,
// and without that font a button shows the glyph's letter instead ("r" in place of the close button's cross).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the screen shows inside rect, as 32-bit pixels, row by row from the top.
std::vector<uint32_t> ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint32_t> pixels;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    pixels.assign(p, p + width * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool Dark(uint32_t c) { return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF) < 3 * 96; }

// The dark pixels of a button's glyph.
struct Glyph {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;

  Glyph(const std::vector<uint32_t>& from, int w, int h) : width(w), height(h), pixels(from) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y)) {
          ++count;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
  }
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && Dark(pixels[y * width + x]); }
  // A dark pixel within one pixel of (x, y).
  bool Near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (At(x + dx, y + dy)) return true;
    return false;
  }
  // The share of dark pixels whose mirror image across the glyph's vertical middle is dark as well.
  double MirrorShare() const {
    int mirrored = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) mirrored += At(x, y) && Near(left + right - x, y);
    return count ? double(mirrored) / count : 0.0;
  }
  std::string Picture() const {
    std::string rows;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) rows += At(x, y) ? '#' : '.';
      rows += '\n';
    }
    return rows;
  }
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The close button at the right end of a title bar shows a cross: dark strokes reaching all four corners
// of the glyph, the same on both sides of its middle (a letter "r" has an empty lower right and no mirror).
TEST(TitleBar, TheCloseButtonShowsItsCross) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = PlainProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = "QvTitleBarTest";
  ASSERT_NE(RegisterClassA(&cls), 0);
  HWND window = CreateWindowExA(0, cls.lpszClassName, "Title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320, 200,
                                nullptr, nullptr, cls.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

  // The close button: the last button width of the caption, inside the frame.
  RECT frame;
  GetWindowRect(window, &frame);
  const int border = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  const int buttonWidth = GetSystemMetrics(SM_CXSIZE), captionHeight = GetSystemMetrics(SM_CYCAPTION);
  const RECT button = {frame.right - border - buttonWidth, frame.top + GetSystemMetrics(SM_CYFRAME),
                       frame.right - border, frame.top + GetSystemMetrics(SM_CYFRAME) + captionHeight};
  const int width = button.right - button.left, height = button.bottom - button.top;
  // It is read once the frame is drawn: the window's messages are handled until a glyph shows there and
  // stays the same from one look to the next.
  std::vector<uint32_t> shown = ScreenPixels(button), before;
  for (const DWORD start = GetTickCount(); GetTickCount() - start < 5000;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
    before.swap(shown);
    shown = ScreenPixels(button);
    if (shown == before && Glyph(shown, width, height).count > 8) break;
  }
  const Glyph glyph(shown, width, height);
  DestroyWindow(window);
  UnregisterClassA(cls.lpszClassName, cls.hInstance);

  ASSERT_GT(glyph.count, 8) << glyph.Picture();
  EXPECT_TRUE(glyph.Near(glyph.left, glyph.top) && glyph.Near(glyph.right, glyph.top) &&
              glyph.Near(glyph.left, glyph.bottom) && glyph.Near(glyph.right, glyph.bottom))
      << "strokes to every corner:\n" << glyph.Picture();
  EXPECT_GT(glyph.MirrorShare(), 0.9) << glyph.Picture();
}
