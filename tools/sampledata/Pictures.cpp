/*
 * Turns descriptions of sprites into bank entries and checks entries by decoding them again. A
 * SpriteArt is built by the small factory functions, DrawFrames runs its draw function once for
 * each frame, and MakeImageEntry packs the pixels, while MakeAnimationEntry packs the timing and
 * hit boxes of the same frames. Both also note in the entry what they put in, such as sizes,
 * counts and loop flags, and CheckPicture later compares the decoded data with these notes.
 * FrameCount ties the two sides together: picture frames and animation cells are numbered by the
 * same running index.
 */
#include "Pictures.h"

#include <algorithm>

#include "Bank/NBNCtrl.h"
#include "Banks.h"
#include "Format/Anim/NAniCtrl.h"
#include "Format/Image/NdxgImageLoaders.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "ImageEncode.h"
#include "MapAnimEncode.h"
#include "NcmpEncode.h"

namespace {
const char* kAttack = "ATCK";
const char* kDamage = "DAMG";

// Boxes given by the art win outright over the hits setting; with neither, the list is empty and
// the cells carry no hit group.
std::vector<NaniHitGroup> HitGroupsFor(const SpriteArt& art) {
  if (!art.ownHits.empty()) return art.ownHits;
  const int32_t w = int32_t(art.width), h = int32_t(art.height);
  std::vector<NaniHitGroup> groups;
  if (art.hits == HitBoxes::Damage || art.hits == HitBoxes::Both) {
    // Boxes read left, top, right, bottom: a 64 by 48 picture gets 16, 12, 48, 48, the middle half
    // of the width down to the bottom row.
    groups.push_back({kDamage, {{w / 4, h / 4, w - w / 4, h}}});
  }
  if (art.hits == HitBoxes::Attack || art.hits == HitBoxes::Both) {
    // A contact body hurts with a box a little inside its damage box; a pure attack covers the picture.
    const int32_t inset = art.hits == HitBoxes::Both ? 4 : 0;
    // For HitBoxes::Both, the same 64 by 48 picture gets 20, 16, 44, 44, four pixels inside the
    // damage box on each side.
    groups.push_back({kAttack, {{w / 4 + inset, h / 4 + inset, w - w / 4 - inset, h - inset}}});
  }
  return groups;
}

// Owns the bytes DecodeNcmp hands out and frees them on every way out of a scope. It must not be
// copied, since both copies would free the same pointer.
struct NcmpBuffer {
  void* data = nullptr;
  uint32_t size = 0;
  ~NcmpBuffer() { FreeNcmp(&data); }
};
}  // namespace

uint32_t SpriteArt::FrameCount() const {
  // The frames field counts only for art without animations; animations of 4 and 3 cells give 7
  // whatever it says.
  if (animations.empty()) return frames;
  uint32_t n = 0;
  for (const AnimationArt& a : animations) n += a.cells;
  return n;
}

SpriteArt Image(std::string name, uint32_t width, uint32_t height, uint32_t frames, DrawFrame draw) {
  SpriteArt a;
  a.name = std::move(name);
  a.width = width;
  a.height = height;
  a.frames = frames;
  a.draw = std::move(draw);
  return a;
}

SpriteArt Animated(std::string name, uint32_t width, uint32_t height, std::vector<AnimationArt> animations,
                   HitBoxes hits) {
  // No draw function is set here, so the art shows placeholders until DrawnBy gives it one.
  SpriteArt a = Image(std::move(name), width, height);
  a.animations = std::move(animations);
  a.hits = hits;
  return a;
}

SpriteArt AnimatedWithHits(std::string name, uint32_t width, uint32_t height, std::vector<AnimationArt> animations,
                           std::vector<NaniHitGroup> hits) {
  SpriteArt a = Animated(std::move(name), width, height, std::move(animations));
  a.ownHits = std::move(hits);
  return a;
}

// Takes the art by value and returns it, so it can wrap one of the factory calls directly.
SpriteArt DrawnBy(SpriteArt art, DrawFrame draw) {
  art.draw = std::move(draw);
  return art;
}

void DrawDigit(Canvas& c, const std::string&, uint32_t frame) {
  // Frame 10 of a digit font is the separator of the experience counter.
  const std::string digit = frame == 10 ? "/" : std::to_string(frame % 10);
  // The largest whole scale that leaves some room around the glyph: a 16 by 24 frame allows 2
  // across and 3 down, so 2 is used. A frame too small for either still gets 1.
  const int scale = std::max(1, int(std::min(c.Width() / 6, c.Height() / 8)));
  c.DrawText((int(c.Width()) - Canvas::TextWidth(digit, scale)) / 2, (int(c.Height()) - 7 * scale) / 2, digit,
             0xFFFFFFFF, scale);
}

namespace {
// Digits four dots wide (and the separator as frame 10), one byte per row, bit 3 the leftmost dot: narrow
// enough that with their edge they stand apart at the advances the game sets them.
constexpr uint8_t kNarrowDigits[11][7] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x9, 0x6}, {0x2, 0x6, 0x2, 0x2, 0x2, 0x2, 0x7}, {0x6, 0x9, 0x1, 0x2, 0x4, 0x8, 0xF},
    {0x6, 0x9, 0x1, 0x6, 0x1, 0x9, 0x6}, {0x2, 0x6, 0xA, 0xA, 0xF, 0x2, 0x2}, {0xF, 0x8, 0xE, 0x1, 0x1, 0x9, 0x6},
    {0x6, 0x8, 0x8, 0xE, 0x9, 0x9, 0x6}, {0xF, 0x1, 0x1, 0x2, 0x2, 0x4, 0x4}, {0x6, 0x9, 0x9, 0x6, 0x9, 0x9, 0x6},
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x9, 0x6}, {0x1, 0x1, 0x2, 0x2, 0x4, 0x4, 0x8}};

// A narrow white digit (or the separator) centred in the frame, dots dotWidth pixels wide, as tall as the
// frame allows, with its dark edge.
void DrawEdgedDigit(Canvas& c, uint32_t frame, int dotWidth) {
  // Frames past the table show the separator; DrawDigit instead wraps them round to a digit.
  const uint8_t* rows = kNarrowDigits[std::min(frame, 10u)];
  // The 2 taken off reserves a row above and below for the edge: a height of 16 gives dots 2 high,
  // 14 rows in all, starting at row 1.
  const int dotHeight = std::max(1, (int(c.Height()) - 2) / 7);
  const int left = (int(c.Width()) - 4 * dotWidth) / 2, top = (int(c.Height()) - 7 * dotHeight) / 2;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 4; ++x)
      if (rows[y] >> (3 - x) & 1)
        c.FillRect(left + x * dotWidth, top + y * dotHeight, dotWidth, dotHeight, 0xFFFFFFFF);
  c.EdgeDrawn(0xFF101010);
}
}  // namespace

DrawFrame EdgedDigits(int dotWidth) {
  return [dotWidth](Canvas& c, const std::string&, uint32_t frame) { DrawEdgedDigit(c, frame, dotWidth); };
}

void DrawTitle(Canvas& c, const std::string& name, uint32_t) {
  const std::string& text = name;
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name));
  c.Border(0xFFFFFFFF);
  const int margin = std::max(8, int(c.Width()) / 8);
  int scale = 1;
  // Tests the next scale before taking it, so the text keeps scale 1 even where that doesn't fit.
  // The margin is the total for both sides, and the height test ends the loop even for an empty
  // name.
  while (Canvas::TextWidth(text, scale + 1) + margin <= int(c.Width()) &&
         Canvas::kGlyphHeight * (scale + 1) + margin <= int(c.Height())) {
    ++scale;
  }
  c.DrawText((int(c.Width()) - Canvas::TextWidth(text, scale)) / 2,
             (int(c.Height()) - Canvas::kGlyphHeight * scale) / 2, text, 0xFFFFFFFF, scale);
}

void DrawCursor(Canvas& c, const std::string&, uint32_t) {
  const int w = int(c.Width()), h = int(c.Height());
  for (int y = 0; y < h; ++y) {
    // The distance to the nearer of the top and bottom rows, which makes a triangle pointing
    // right. In a 16 by 16 picture the bar is 2 wide in row 0 and 2 + 7 * 2 = 16 in rows 7 and 8;
    // multiplying by w before dividing by h keeps the slope even.
    const int half = std::min(y, h - 1 - y);
    c.FillRect(0, y, std::min(w, 2 + half * 2 * w / h), 1, 0xFFFFFFFF);
  }
}

void DrawBlank(Canvas& c, const std::string& name) {
  c.FillRect(0, 0, int(c.Width()), int(c.Height()), TintFor(name, 0xC0));
  c.Border(0xFFFFFFFF);
}

void DrawPlaceholder(Canvas& c, const std::string& name, uint32_t frame) {
  DrawBlank(c, name);
  c.DrawLabel(name, int(frame));
}

std::vector<Canvas> DrawFrames(const SpriteArt& art) {
  std::vector<Canvas> frames;
  for (uint32_t f = 0; f < art.FrameCount(); ++f) {
    // Each frame starts on a fresh clear canvas, so nothing carries over from the one before. The
    // index f runs on through all animations, and draw functions that need the animation must work
    // it out from f.
    frames.emplace_back(art.width, art.height, 0);
    (art.draw ? art.draw : DrawPlaceholder)(frames.back(), art.name, f);
  }
  return frames;
}

BankEntry MakeImageEntry(const SpriteArt& art) {
  const std::vector<Canvas> frames = DrawFrames(art);
  std::vector<uint8_t> image;
  // A single frame is stored as a plain 32-bit bitmap; any other count goes into one NDDS image
  // with a sub-image per frame, in frame order.
  if (frames.size() == 1) {
    image = EncodeBmp(int32_t(art.width), int32_t(art.height), frames[0].Pixels().data(), 32);
  } else {
    std::vector<NddsSubImage> subImages;
    for (const Canvas& c : frames) subImages.push_back(NddsFromArgb(c.Width(), c.Height(), c.Pixels().data()));
    image = EncodeNdds(subImages);
  }
  BankEntry e(EntryKind::Image, art.name);
  e.bytes = EncodeNcmpImage(image);
  e.frames = uint32_t(frames.size());
  e.width = art.width;
  e.height = art.height;
  return e;
}

BankEntry MakeAnimationEntry(const SpriteArt& art) {
  NaniImage bank;
  bank.version = 2;
  bank.width = art.width;
  bank.height = art.height;
  bank.cells.resize(art.FrameCount());
  // All cells get the same groups, which is why CheckPicture can look for each group in every
  // cell.
  for (NaniCell& cell : bank.cells) cell.groups = HitGroupsFor(art);
  // Runs on across the animations and isn't reset: with 4 and 3 cells the second animation uses
  // cells 4, 5 and 6, matching the frames DrawFrames drew.
  uint32_t next = 0;
  BankEntry e(EntryKind::Animation, art.name);
  for (const AnimationArt& a : art.animations) {
    NaniAnimation anim;
    anim.loop = a.loop;
    for (uint32_t k = 0; k < a.cells; ++k) anim.frames.push_back({next++, a.ticks});
    bank.animations.push_back(anim);
    e.loops.push_back(a.loop);
  }
  for (const NaniHitGroup& g : HitGroupsFor(art)) e.hitGroups.push_back(g.name);
  e.bytes = EncodeNcmp(EncodeNani(bank), NcmpKind::Lz, 4);
  e.cells = uint32_t(bank.cells.size());
  return e;
}

std::vector<uint8_t> EncodeNcmpPicture(const Canvas& c) {
  return EncodeNcmpImage(EncodeBmp(int32_t(c.Width()), int32_t(c.Height()), c.Pixels().data(), 32));
}

// Fail must not return: each step uses what the test before it established.
void CheckImage(const std::string& name, const uint8_t* data, uint32_t size, uint32_t frames, uint32_t width,
                uint32_t height) {
  NcmpBuffer decoded;
  if (!DecodeNcmp(&decoded.data, &decoded.size, data, size)) Fail(name + ": does not decompress");
  // Declared after the buffer and so destroyed before it, which keeps the decoded bytes alive as
  // long as the states.
  NdxgTLoadImgStateList states;
  const uint8_t* pixelBase = nullptr;
  if (!NdxgLoadImage(states, pixelBase, static_cast<const uint8_t*>(decoded.data), decoded.size, false)) {
    Fail(name + ": not an image");
  }
  if (states.size() != frames) {
    Fail(name + ": " + std::to_string(states.size()) + " frames, the art has " + std::to_string(frames));
  }
  for (const auto& s : states) {
    if (uint32_t(s->width) != width || uint32_t(s->height) != height) Fail(name + ": frame of another size");
  }
}

void CheckPicture(const BankEntry& e, const NBNEntryData& d) {
  if (e.kind == EntryKind::Image) {
    CheckImage(e.name, d.data, d.size, e.frames, e.width, e.height);
    return;
  }
  NcmpBuffer decoded;
  if (!DecodeNcmp(&decoded.data, &decoded.size, d.data, d.size)) Fail(e.name + ": does not decompress");
  const auto* bytes = static_cast<const uint8_t*>(decoded.data);
  NAniCtrl anims;
  anims.Initialize();
  if (!anims.Load(0, e.name.c_str(), bytes, decoded.size)) Fail(e.name + ": not an animation bank");
  const NAniBankCtrlType* bank = anims.Find(e.name.c_str());
  // The null test must stand first, as the counts read through the pointer. Matching counts also
  // make the index in the loop below valid for the bank's animations.
  if (bank == nullptr || uint32_t(bank->CellCount()) != e.cells || size_t(bank->AnimationCount()) != e.loops.size()) {
    Fail(e.name + ": cell or animation count differs from the art");
  }
  for (size_t k = 0; k < e.loops.size(); ++k) {
    if (bank->animations[k].loop != e.loops[k]) Fail(e.name + ": loop flag of animation " + std::to_string(k));
  }
  // Only the presence of each group is checked, not its boxes; art without hit groups passes with
  // nothing to look for.
  for (const std::string& group : e.hitGroups) {
    for (const NAniEntryType& cell : bank->cells) {
      if (cell.FindHitGroup(group.c_str()) == nullptr) Fail(e.name + ": a cell lacks hit group " + group);
    }
  }
}
