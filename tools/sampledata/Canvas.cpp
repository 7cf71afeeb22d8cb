/*
 * Draws shapes, text and labels into a vector of ARGB pixels, and derives blended, scaled and
 * mirrored pictures from it. Writes go through Set, which drops points outside the picture, so
 * shapes may hang over any edge; At makes no such check, so readers keep within range themselves.
 * Set replaces a pixel, alpha included, and only Over blends. Text runs from DrawLabel through
 * DrawText, which finds each glyph and paints its dots as rectangles.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// 5 x 7 glyphs, one byte per row, bit 4 the leftmost dot.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    // The lower-case letters of the host's name; other lower-case letters are drawn in capitals.
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
};

// An exact match comes first, so a lower-case letter with a glyph of its own keeps it. The others
// retry once as capitals, and null means that there is nothing to draw.
const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  if (c >= 'a' && c <= 'z') return FindGlyph(char(c - 'a' + 'A'));
  return nullptr;
}
}  // namespace

// Widening before the multiplication keeps a large area from wrapping at 32 bits.
Canvas::Canvas(uint32_t width, uint32_t height, uint32_t argb)
    : mc_width(width), mc_height(height), mc_pixels(size_t(width) * height, argb) {}

void Canvas::Set(int x, int y, uint32_t argb) {
  // The sign is tested before the casts, which would turn a negative coordinate into a huge one.
  if (x < 0 || y < 0 || uint32_t(x) >= mc_width || uint32_t(y) >= mc_height) return;
  mc_pixels[size_t(y) * mc_width + uint32_t(x)] = argb;
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t argb) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) Set(i, j, argb);
  }
}

void Canvas::Border(uint32_t argb) {
  const int w = int(mc_width), h = int(mc_height);
  FillRect(0, 0, w, 1, argb);
  FillRect(0, h - 1, w, 1, argb);
  FillRect(0, 0, 1, h, argb);
  FillRect(w - 1, 0, 1, h, argb);
}

// The radii count from the centre pixel, so rx = 3 spans 7 columns. The tiny addend avoids 0 / 0
// at a zero radius, which leaves a line one pixel thick; a negative radius draws nothing.
void Canvas::FillEllipse(int cx, int cy, int rx, int ry, uint32_t argb) {
  for (int y = -ry; y <= ry; ++y) {
    for (int x = -rx; x <= rx; ++x) {
      if (double(x) * x / (double(rx) * rx + 1e-9) + double(y) * y / (double(ry) * ry + 1e-9) <= 1.0) {
        Set(cx + x, cy + y, argb);
      }
    }
  }
}

void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& points, uint32_t argb) {
  // Even-odd rule at each pixel's centre.
  for (int y = 0; y < int(mc_height); ++y) {
    for (int x = 0; x < int(mc_width); ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      // j trails i and starts at the last point, which closes the outline. With no points the loop
      // body never runs.
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // Only an edge whose ends lie on different sides of py counts, so yj - yi is never zero
        // here. For a square from 0 to 2, the centre 0.5 crosses just the right-hand edge and is
        // inside; 2.5 crosses none.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) Set(x, y, argb);
    }
  }
}

void Canvas::EdgeDrawn(uint32_t argb) {
  // Neighbours are judged on this copy; otherwise each new edge pixel would count as drawn and the
  // edge would spread on across the picture.
  const std::vector<uint32_t> before = mc_pixels;
  auto drawn = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < int(mc_width) && y < int(mc_height) && (before[size_t(y) * mc_width + size_t(x)] >> 24) != 0;
  };
  for (int y = 0; y < int(mc_height); ++y) {
    for (int x = 0; x < int(mc_width); ++x) {
      // Diagonal neighbours do not count, and a shape touching the picture's border gets no edge
      // on that side.
      if (!drawn(x, y) && (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))) Set(x, y, argb);
    }
  }
}

void Canvas::Over(const Canvas& picture, int x, int y, int rows) {
  const int h = rows < 0 ? int(picture.Height()) : std::min(rows, int(picture.Height()));
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < int(picture.Width()); ++i) {
      const int tx = x + i, ty = y + j;
      // This must come before At, which would read outside the pixels.
      if (tx < 0 || ty < 0 || tx >= int(mc_width) || ty >= int(mc_height)) continue;
      const uint32_t top = picture.At(uint32_t(i), uint32_t(j)), under = At(uint32_t(tx), uint32_t(ty));
      const uint32_t a = top >> 24, ua = under >> 24;
      // What shows of the ground is the part that top leaves uncovered: alpha 128 over an opaque
      // pixel gives 128 + 255 * 127 / 255 = 255. Over a clear pixel the result is top's own alpha
      // and colour.
      const uint32_t outA = a + ua * (255 - a) / 255;
      // Both pixels are clear, and the division by outA below would fail.
      if (outA == 0) continue;
      uint32_t out = outA << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t t = (top >> shift) & 255, u = (under >> shift) & 255;
        out |= ((t * a + u * ua * (255 - a) / 255) / outA) << shift;
      }
      Set(tx, ty, out);
    }
  }
}

Canvas Canvas::Enlarged(int factor) const {
  Canvas big(mc_width * uint32_t(factor), mc_height * uint32_t(factor));
  for (uint32_t y = 0; y < big.mc_height; ++y)
    for (uint32_t x = 0; x < big.mc_width; ++x) big.Set(int(x), int(y), At(x / uint32_t(factor), y / uint32_t(factor)));
  return big;
}

Canvas Canvas::Reduced(uint32_t width, uint32_t height) const {
  Canvas small(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    // Neighbouring blocks meet without gap or overlap: 10 rows reduced to 4 give blocks 0-2, 2-5,
    // 5-7 and 7-10, ends excluded. The max keeps at least one row when the target is larger than
    // the source, so count is never zero.
    const uint32_t y0 = y * mc_height / height, y1 = std::max(y0 + 1, (y + 1) * mc_height / height);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t x0 = x * mc_width / width, x1 = std::max(x0 + 1, (x + 1) * mc_width / width);
      // Colours weighted by their alpha, so that clear pixels lend the mean no colour.
      uint64_t sum[4] = {0, 0, 0, 0};
      for (uint32_t sy = y0; sy < y1; ++sy)
        for (uint32_t sx = x0; sx < x1; ++sx) {
          const uint32_t p = At(sx, sy), a = p >> 24;
          sum[3] += a;
          for (int k = 0; k < 3; ++k) sum[k] += uint64_t((p >> (8 * k)) & 255) * a;
        }
      const uint64_t count = uint64_t(x1 - x0) * (y1 - y0);
      // Alpha is averaged over all the covered pixels, colour only by alpha weight. One opaque red
      // and one clear pixel give alpha (255 + 1) / 2 = 128 with red still 255. Adding half the
      // divisor rounds to nearest.
      uint32_t out = uint32_t((sum[3] + count / 2) / count) << 24;
      for (int k = 0; k < 3 && sum[3] > 0; ++k) out |= uint32_t((sum[k] + sum[3] / 2) / sum[3]) << (8 * k);
      small.Set(int(x), int(y), out);
    }
  }
  return small;
}

Canvas Canvas::Mirrored() const {
  Canvas m(mc_width, mc_height);
  for (uint32_t y = 0; y < mc_height; ++y)
    for (uint32_t x = 0; x < mc_width; ++x) m.Set(int(mc_width - 1 - x), int(y), At(x, y));
  return m;
}

// A character takes five dots and a gap, and the last gap is taken off: three characters at scale
// 2 give 36 - 2 = 34. Empty text gives -scale.
int Canvas::TextWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }

void Canvas::DrawText(int x, int y, const std::string& text, uint32_t argb, int scale, int tall) {
  if (tall <= 0) tall = scale;
  for (char c : text) {
    const Glyph* g = FindGlyph(c);
    for (int row = 0; g != nullptr && row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        // The mask moves from bit 4 at column 0 to bit 0 at column 4.
        if (g->rows[row] & (0x10 >> col)) FillRect(x + col * scale, y + row * tall, scale, tall, argb);
      }
    }
    // A character without a glyph still advances, as TextWidth counts it.
    x += 6 * scale;
  }
}

void Canvas::DrawLabel(const std::string& name, int frame, uint32_t textArgb) {
  // A width of 64 allows 62 / 6 = 10 characters. The minimum of 1 also keeps the cutting loop
  // below moving forward.
  const int maxChars = std::max(1, (int(mc_width) - 2) / 6);
  // Parts of the name joined with '_' while they fit one line; a part too long for any line is cut.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('_', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    // With 10 characters to a line, "COMM_EFF_BOMB_01" becomes "COMM_EFF" and "BOMB_01", because
    // adding "_BOMB" to the first would make 13.
    if (!lines.empty() && lines.back().size() + 1 + part.size() <= size_t(maxChars)) {
      lines.back() += "_" + part;
    } else {
      // The p == 0 test lets an empty part still push one empty line.
      for (size_t p = 0; p < part.size() || p == 0; p += size_t(maxChars)) lines.push_back(part.substr(p, size_t(maxChars)));
    }
    start = end + 1;
  }
  lines.push_back("#" + std::to_string(frame));
  const int lineHeight = kGlyphHeight + 1;
  const size_t fit = std::max<size_t>(1, size_t(std::max(1, int(mc_height) - 2) / lineHeight));
  // The frame number was pushed last, so it survives even when only one line fits.
  if (lines.size() > fit) lines.erase(lines.begin(), lines.end() - long(fit));
  // The + 1 discounts the blank row under the last line: three lines in a height of 32 start at
  // (32 - 24 + 1) / 2 = 4.
  int y = (int(mc_height) - int(lines.size()) * lineHeight + 1) / 2;
  for (const std::string& line : lines) {
    DrawText((int(mc_width) - TextWidth(line)) / 2, y, line, textArgb);
    y += lineHeight;
  }
}

uint32_t MixColour(uint32_t argb, uint32_t with, double part) {
  uint32_t out = argb & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = (argb >> shift) & 255, b = (with >> shift) & 255;
    // With part from 0 to 1 the result lies between the two channels and fits its eight bits;
    // outside that range it could spill into the next channel.
    out |= uint32_t(std::lround(a + (b - a) * part)) << shift;
  }
  return out;
}

// A 32-bit FNV-1a hash of the name, so a name gets the same colour on every run; two names can
// still share one.
uint32_t TintFor(const std::string& name, uint8_t alpha) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  // Mid-dark channels keep white text readable.
  const uint32_t r = 0x30 + (h & 0x5F), g = 0x30 + ((h >> 8) & 0x5F), b = 0x30 + ((h >> 16) & 0x5F);
  // The mask 0x5F bounds each channel to 0x30 to 0x8F, so the shifted parts cannot overlap.
  return uint32_t(alpha) << 24 | r << 16 | g << 8 | b;
}
