#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

// A GDI bitmap made from a bitmap file image in memory (pictures decoded from resources).
class NDCBITMAP {
 public:
  NDCBITMAP() = default;
  NDCBITMAP(const NDCBITMAP&) = delete;
  NDCBITMAP& operator=(const NDCBITMAP&) = delete;
  virtual ~NDCBITMAP();

  bool LoadImage(HWND window, const void* bytes, size_t size);
  void Release();

  HBITMAP Handle() const { return mc_bitmap; }
  const BITMAP& Info() const { return mc_info; }
  const std::string& Name() const { return mc_name; }

 private:
  HWND mc_window = nullptr;
  std::string mc_name;
  HBITMAP mc_bitmap = nullptr;
  BITMAP mc_info = {};
};

// Draws text with a font made from its fields; the defaults are the system's dialog look.
class NDcFontTextClass {
 public:
  virtual ~NDcFontTextClass() {}
  bool DrawText(HDC dc, int x, int y, const char* text) const;

  std::string mc_faceName = "ＭＳ Ｐゴシック";
  int mc_height = 0, mc_width = 0, mc_escapement = 0, mc_orientation = 0, mc_weight = 0;
  bool mc_italic = false, mc_underline = false, mc_strikeOut = false;
  BYTE mc_charSet = 128;
  BYTE mc_outPrecision = 0, mc_clipPrecision = 0;
  BYTE mc_quality = 2;
  BYTE mc_pitchAndFamily = 48;
  COLORREF mc_textColor = RGB(0, 0, 0);
  COLORREF mc_backColor = RGB(255, 255, 255);
  bool mc_transparent = true;
};
