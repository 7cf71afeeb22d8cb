#include "NcmpEncode.h"

#include <algorithm>

#include "ByteWriter.h"
#include "ImageEncode.h"

namespace {

// Window of the LZ coding in elements: with u8 offsets it reaches back 1 to 255 elements.
constexpr uint32_t kLzWindow = 255;

uint32_t prvElement(const uint8_t* p, uint32_t w) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < w; ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

void prvElementOut(ByteWriter& out, uint32_t v, uint32_t w) {
  for (uint32_t i = 0; i < w; ++i) out.U8(v >> (8 * i));
}

// The escape is the 16-bit value (a byte for width 1) that occurs least often as a whole element.
uint32_t prvPickEscape(const std::vector<uint32_t>& e, uint32_t w) {
  std::vector<uint32_t> seen(w == 1 ? 256 : 65536, 0);
  for (uint32_t v : e)
    if (v < seen.size()) ++seen[v];
  return static_cast<uint32_t>(std::min_element(seen.begin(), seen.end()) - seen.begin());
}

void prvRunLength(ByteWriter& out, const std::vector<uint32_t>& e, uint32_t w, uint32_t escape) {
  for (size_t i = 0; i < e.size();) {
    size_t run = 1;
    while (i + run < e.size() && e[i + run] == e[i] && run < 255) ++run;
    if (e[i] == escape) {
      // The escape itself can only be written as a doubled literal.
      for (size_t k = 0; k < run; ++k) prvElementOut(out, escape, w), prvElementOut(out, escape, w);
    } else if (run * w > 2 * w + 1) {
      prvElementOut(out, escape, w), prvElementOut(out, e[i], w), out.U8(uint32_t(run));
    } else {
      for (size_t k = 0; k < run; ++k) prvElementOut(out, e[i], w);
    }
    i += run;
  }
}

void prvLz(ByteWriter& out, const std::vector<uint32_t>& e, uint32_t w, uint32_t window) {
  for (uint32_t i = 0; i < window; ++i) prvElementOut(out, e[i], w);
  for (size_t i = window; i < e.size();) {
    // Longest earlier run at distance d, leaving one element for the triple's literal.
    size_t bestLength = 0, bestDistance = window;
    const size_t limit = std::min<size_t>(255, e.size() - i - 1);
    for (size_t d = 1; d <= window && bestLength < limit; ++d) {
      const size_t most = std::min(limit, d);
      size_t n = 0;
      while (n < most && e[i - d + n] == e[i + n]) ++n;
      if (n > bestLength) bestLength = n, bestDistance = d;
    }
    out.U8(uint32_t(window - bestDistance));
    out.U8(uint32_t(bestLength));
    prvElementOut(out, e[i + bestLength], w);
    i += bestLength + 1;
  }
}

// Bytes per pixel of an image file's format where that is an element width (1, 2 or 4), else 1: a BMP's
// bit count, an "NDDS" container's sub-image format when all its sub-images share it.
uint32_t prvPixelElementWidth(const std::vector<uint8_t>& image) {
  const auto u32 = [&](size_t at) { return at + 4 <= image.size() ? prvElement(image.data() + at, 4) : 0u; };
  uint32_t bytes = 1;
  if (image.size() >= 30 && image[0] == 'B' && image[1] == 'M') {
    bytes = prvElement(image.data() + 28, 2) / 8;
  } else if (image.size() >= 12 && std::equal(image.begin(), image.begin() + 4, "NDDS")) {
    const uint32_t count = u32(8);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t format = u32(u32(12 + 4 * size_t(i)));
      // D3DFORMAT: A8R8G8B8, X8R8G8B8; R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4; P8.
      const uint32_t b = format == 21 || format == 22                                  ? 4
                         : format == 23 || format == 24 || format == 25 || format == 26 ? 2
                                                                                      : 1;
      if (i > 0 && b != bytes) return 1;
      bytes = b;
    }
  }
  return bytes == 4 || bytes == 2 ? bytes : 1;
}

}  // namespace

std::vector<uint8_t> EncodeNcmpImage(const std::vector<uint8_t>& image) {
  const uint32_t w = prvPixelElementWidth(image);
  std::vector<uint8_t> padded = image;
  padded.resize((image.size() + w - 1) / w * w, 0);
  std::vector<uint8_t> runs = EncodeNcmp(padded, NcmpKind::RunLength, w);
  std::vector<uint8_t> lz = EncodeNcmp(padded, NcmpKind::Lz, w);
  return lz.size() < runs.size() ? lz : runs;
}

uint32_t NcmpDecodedSize(const std::vector<uint8_t>& container) {
  return container.size() >= 12 ? prvElement(container.data() + 8, 4) : 0;
}

std::vector<uint8_t> EncodeNcmp(const void* data, size_t size, NcmpKind kind, uint32_t elementWidth) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  ByteWriter out;
  if (kind == NcmpKind::Stored) {
    out.Text("NCNC");
    out.U32(0);
    out.U32(uint32_t(size));
    out.Raw(bytes, size);
    return out.Bytes();
  }
  uint32_t w = elementWidth >= 4 ? 4 : elementWidth >= 2 ? 2 : 1;
  while (size % w) w /= 2;
  std::vector<uint32_t> elements(size / w);
  for (size_t i = 0; i < elements.size(); ++i) elements[i] = prvElement(bytes + i * w, w);

  ByteWriter stream;
  uint32_t parameter;
  if (kind == NcmpKind::RunLength) {
    parameter = prvPickEscape(elements, w);
    prvRunLength(stream, elements, w, parameter);
  } else {
    parameter = uint32_t(std::min<size_t>(kLzWindow, elements.size()));
    prvLz(stream, elements, w, parameter);
  }
  out.Text(kind == NcmpKind::RunLength ? "NCRL" : "NCLZ");
  out.U32(1);
  out.U32(uint32_t(size));
  out.U32(uint32_t(stream.Size()));
  out.U16(w);
  out.U16(parameter);
  out.Raw(stream.Bytes().data(), stream.Size());
  return out.Bytes();
}

std::vector<uint8_t> EncodeNcmp(int32_t width, int32_t height, const uint32_t* argb, NcmpKind kind) {
  const std::vector<uint8_t> bmp = EncodeBmp(width, height, argb, 32);
  return EncodeNcmp(bmp, kind, 4);
}
