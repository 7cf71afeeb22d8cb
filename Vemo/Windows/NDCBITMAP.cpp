/*
 * Turns an in-memory bitmap file into a GDI bitmap, and draws text with a temporary font.
 * LoadImage checks the headers, copies the pixels through a memory device context into a
 * window-compatible bitmap and then records it in the object. The object owns that bitmap until
 * Release, which the destructor and a new load both call. NDcFontTextClass is independent of it
 * and builds its font for each call.
 */
#include "Windows/NDCBITMAP.h"

#include <cstdint>
#include <cstring>
#include <vector>

NDCBITMAP::~NDCBITMAP() { Release(); }

void NDCBITMAP::Release() {
  if (mc_bitmap) DeleteObject(mc_bitmap);
  mc_bitmap = nullptr;
  mc_name.clear();
  mc_info = BITMAP{};
}

bool NDCBITMAP::LoadImage(HWND window, const void* bytes, size_t size) {
  // Comes before the checks, so a failed load leaves the object empty rather than holding the old
  // picture.
  Release();
  const size_t kFileHeader = 14, kInfoHeader = 40;
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (!data || size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return false;

  BITMAPINFOHEADER header;
  // Copied because offset 14 need not be aligned for the header's 32-bit fields.
  std::memcpy(&header, data + kFileHeader, sizeof(header));
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biBitCount == 0 || header.biBitCount > 32) {
    return false;
  }
  // The pixels follow the colour table (only images of at most 8 bits per pixel have one).
  const size_t tableBytes = header.biBitCount <= 8 ? (size_t{4} << header.biBitCount) : 0;
  // An 8-bit image has a table of 4 << 8 = 1024 bytes, so its pixels start at 1078.
  const size_t pixelOffset = kFileHeader + kInfoHeader + tableBytes;
  // A negative height marks rows stored top-down; the row count is its absolute value.
  const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // The offset is compared first because size - pixelOffset would wrap around if it were larger.
  if (header.biCompression != BI_RGB || pixelOffset > size || stride * static_cast<size_t>(rows) > size - pixelOffset) {
    return false;
  }

  // SetDIBitsToDevice reads the information header followed by its colour table.
  std::vector<uint8_t> info(kInfoHeader + tableBytes);
  std::memcpy(info.data(), data + kFileHeader, info.size());
  HDC windowDc = GetDC(window);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, header.biWidth, static_cast<int>(rows));
  HDC memoryDc = CreateCompatibleDC(windowDc);
  bool ok = bitmap && memoryDc;
  if (ok) {
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    ok = SetDIBitsToDevice(memoryDc, 0, 0, header.biWidth, static_cast<DWORD>(rows), 0, 0, 0,
                           static_cast<UINT>(rows), data + pixelOffset,
                           reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS) != 0;
    // The bitmap has to leave the memory context before that context is deleted and the bitmap is
    // used elsewhere.
    SelectObject(memoryDc, old);
  }
  if (memoryDc) DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  if (!ok) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  mc_window = window;
  mc_bitmap = bitmap;
  GetObjectA(bitmap, sizeof(mc_info), &mc_info);
  mc_name = "Load Img Bitmap";
  return true;
}

bool NDcFontTextClass::DrawText(HDC dc, int x, int y, const char* text) const {
  HFONT font = CreateFontA(mc_height, mc_width, mc_escapement, mc_orientation, mc_weight, mc_italic,
                           mc_underline, mc_strikeOut, mc_charSet, mc_outPrecision, mc_clipPrecision,
                           mc_quality, mc_pitchAndFamily, mc_faceName.c_str());
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, mc_textColor);
  if (mc_transparent) {
    SetBkMode(dc, TRANSPARENT);
  } else {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, mc_backColor);
  }
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  // A font still selected into a device context must not be deleted, so the old one goes back
  // first. The colours and background mode set above stay in dc.
  SelectObject(dc, old);
  DeleteObject(font);
  return true;
}
