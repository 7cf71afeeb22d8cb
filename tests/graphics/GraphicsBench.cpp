/*
 * Draws into a real window and turns the result into pixels that tests can examine. Open builds
 * the window, the device and the texture bank in that order, and Close takes them down in reverse.
 * Between them a test calls Begin, draws, and calls EndAndRead, which copies the back buffer into
 * an array that Pixel and FindColor read. The free functions make test pictures, load them as
 * textures and compare colours; the coded picture lets a drawn pixel be traced back to its texel.
 */
#include "GraphicsBench.h"

#include <cstdlib>
#include <sstream>

#include "ImageEncode.h"

namespace {
LRESULT CALLBACK BenchProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

HWND MakeWindow(int32_t width, int32_t height) {
  // The window class is registered once per process and shared by later benches. If registration
  // fails the flag stays false, so the next call tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvGraphicsBench";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    registered = RegisterClassA(&wc) != 0;
  }
  // The requested size is that of the client area. AdjustWindowRect adds the frame on all sides
  // and can make left and top negative, so the outer size must be taken as a difference of edges.
  RECT r = {0, 0, width, height};
  const DWORD style = WS_OVERLAPPEDWINDOW;
  AdjustWindowRect(&r, style, FALSE);
  HWND w = CreateWindowExA(0, "QvGraphicsBench", "bench", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  if (w) ShowWindow(w, SW_SHOW);
  return w;
}
}  // namespace

bool GraphicsBench::Open(int32_t width, int32_t height, int32_t resolutionIndex) {
  window = MakeWindow(width, height);
  if (!window) return false;
  NdxGraphicsInitType init = {window, resolutionIndex, 1};
  // The order matters: the bank needs the device that SetupDevice makes. The first failing step
  // ends the chain, and what was already made is left for Close.
  return graphics.Initialize(init) && graphics.SetupDevice(true) && textures.Initialize(graphics.GetDevice()) &&
         graphics.SetTextureCtrl(&textures);
}

void GraphicsBench::Close() {
  // Textures go before the device they were made on, and the device goes before its window.
  // Clearing the handle lets the destructor call Close again without destroying the window twice.
  textures.Release();
  graphics.Release();
  if (window) DestroyWindow(window);
  window = nullptr;
}

bool GraphicsBench::Begin(uint32_t clear) {
  // Each channel byte is scaled to 0 to 1, so 0xFF8000 clears to 1.0, 128 / 255 = 0.502 and 0. The
  // call reports success as 0.
  return graphics.BeginScene(true, ((clear >> 16) & 255) / 255.0f, ((clear >> 8) & 255) / 255.0f,
                             (clear & 255) / 255.0f, 1.0f) == 0;
}

bool GraphicsBench::EndAndRead() {
  graphics.EndScene();
  return ReadBack(graphics.GetDevice());
}

bool GraphicsBench::ReadBack(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  bool ok = false;
  D3DSURFACE_DESC desc;
  // GetRenderTargetData needs a system-memory surface of the same size and format as its source,
  // so the copy is made from the back buffer's own description. If a step fails, the rest is
  // skipped and the releases below still free whatever was obtained.
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) && SUCCEEDED(back->GetDesc(&desc)) &&
      SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                    nullptr)) &&
      SUCCEEDED(device->GetRenderTargetData(back, copy))) {
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      mc_width = static_cast<int32_t>(desc.Width);
      mc_height = static_cast<int32_t>(desc.Height);
      mc_pixels.resize(static_cast<size_t>(mc_width) * mc_height);
      for (int32_t y = 0; y < mc_height; ++y) {
        // Rows are Pitch bytes apart, which may be more than width * 4, so each row start is
        // computed from the pitch.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                static_cast<size_t>(y) * locked.Pitch);
        for (int32_t x = 0; x < mc_width; ++x) mc_pixels[static_cast<size_t>(y) * mc_width + x] = row[x] & 0xFFFFFF;
      }
      copy->UnlockRect();
      ok = desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8;
    }
  }
  if (copy) copy->Release();
  if (back) back->Release();
  return ok;
}

uint32_t GraphicsBench::Pixel(int32_t x, int32_t y) const {
  // Stored pixels have a zero top byte, so this value equals none of them. Near ignores that byte
  // and would take it for white.
  if (x < 0 || y < 0 || x >= mc_width || y >= mc_height) return 0xFFFFFFFF;
  return mc_pixels[static_cast<size_t>(y) * mc_width + x];
}

bool GraphicsBench::FindColor(RECT* box, uint32_t c) const {
  bool found = false;
  // The box starts inside out, so the first match sets all four edges. A single match at (10, 20)
  // gives 10, 20, 10, 20; the width is therefore right - left + 1.
  RECT r = {mc_width, mc_height, -1, -1};
  for (int32_t y = 0; y < mc_height; ++y)
    for (int32_t x = 0; x < mc_width; ++x)
      if (Near(Pixel(x, y), c, 8)) {
        found = true;
        if (x < r.left) r.left = x;
        if (y < r.top) r.top = y;
        if (x > r.right) r.right = x;
        if (y > r.bottom) r.bottom = y;
      }
  // When nothing matches, the caller's box is left untouched.
  if (found) *box = r;
  return found;
}

NdxgTexture* LoadTestImage(NdxgTextureCtrl& bank, int32_t group, const char* name, const std::vector<TestImage>& frames) {
  std::vector<NddsSubImage> subImages;
  for (const TestImage& f : frames)
    subImages.push_back(NddsFromArgb(static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height), f.pixels.data()));
  const std::vector<uint8_t> data = EncodeNdds(subImages);
  // The container bytes are local to this call; the result is looked up in the bank by the name
  // just loaded.
  if (!bank.LoadTexture(group, name, data.data(), static_cast<uint32_t>(data.size()), D3DFMT_A8R8G8B8)) return nullptr;
  return bank.FindByName(name);
}

TestImage SolidImage(int32_t w, int32_t h, uint32_t argb) {
  return TestImage{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)};
}

TestImage QuadrantImage(int32_t w, int32_t h) {
  TestImage img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Halves round down, so with an odd size the right and bottom parts are larger: width 5
      // gives columns 0 to 1 on the left and 2 to 4 on the right.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      img.pixels[static_cast<size_t>(y) * w + x] =
          0xFF000000u | (bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
    }
  return img;
}

TestImage HalvesImage(int32_t w, int32_t h) {
  TestImage img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000000u | (y < h / 2 ? kRed : kBlue);
  return img;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    // The channels become signed before the subtraction; unsigned values would wrap when b is the
    // larger.
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > tolerance)
      return false;
  }
  return true;
}

TestImage CodedImage(int32_t w, int32_t h) {
  TestImage img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  // Column 300, row 513 gives red 300 & 255 = 44, green 513 & 255 = 1 and blue 0x80 | 1 << 2 | 2 =
  // 0x86, so the pixel is 0xFF2C0186.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      img.pixels[static_cast<size_t>(y) * w + x] = 0xFF000080u | static_cast<uint32_t>(x & 255) << 16 |
                                                   static_cast<uint32_t>(y & 255) << 8 |
                                                   static_cast<uint32_t>((x >> 8) << 2 | (y >> 8));
  return img;
}

bool CodedTexel(uint32_t rgb, int32_t* x, int32_t* y) {
  // The upper half of the blue byte marks a coded texel. The named test colours have blue 0x00 or
  // 0xFF and are refused, with x and y left unchanged. 0x2C0186 decodes to column 44 + 256 = 300
  // and row 1 + 512 = 513.
  if ((rgb & 0xF0) != 0x80) return false;
  *x = static_cast<int32_t>((rgb >> 16 & 255) | (rgb >> 2 & 3) << 8);
  *y = static_cast<int32_t>((rgb >> 8 & 255) | (rgb & 3) << 8);
  return true;
}

std::string MisdrawnPixels(const std::function<uint32_t(int32_t, int32_t)>& pixel, RECT area,
                           const std::function<POINT(int32_t, int32_t)>& want) {
  std::ostringstream wrong;
  int32_t count = 0;
  for (int32_t y = area.top; y <= area.bottom; ++y)
    for (int32_t x = area.left; x <= area.right; ++x) {
      const POINT w = want(x, y);
      int32_t tx = -1, ty = -1;
      // A background pixel becomes (-1, -1), which is what want returns where the picture must not
      // show, so one comparison serves both cases.
      if (!CodedTexel(pixel(x, y), &tx, &ty)) tx = ty = -1;
      if (tx == w.x && ty == w.y) continue;
      // Counting goes on after the eighth mismatch, but the list of positions stops there to keep
      // the message short.
      if (++count <= 8)
        wrong << " (" << x << ", " << y << ") shows " << tx << ", " << ty << " for " << w.x << ", " << w.y << ";";
    }
  if (count == 0) return "";
  std::ostringstream out;
  out << count << " pixels wrong:" << wrong.str();
  return out.str();
}

// The weights add up to 1, so white gives 255; pure green gives 0.587 * 255, about 149.7.
double Lightness(double r, double g, double b) { return (r * 0.299 + g * 0.587 + b * 0.114) * 255.0; }

double Lightness(uint32_t rgb) {
  return Lightness((rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0);
}
