#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Bank.h"
#include "Canvas.h"
#include "MapAnimEncode.h"

struct NBNEntryData;

// Placeholder art of one asset name: an image set of frames of one size and, when the name is also an
// animation bank, its animations. The cells of an animation bank are the frames of the image set (cell i
// shows frame i); animation k plays its own run of consecutive cells.
struct AnimationArt {
  uint32_t cells;
  uint32_t ticks;  // per cell
  bool loop;
};

enum class HitBoxes {
  None,
  Damage,  // "DAMG" on every cell: the body can be hurt
  Attack,  // "ATCK" on every cell: it hurts what it touches
  Both,    // a body that hurts on contact and can be hurt
};

using DrawFrame = std::function<void(Canvas&, const std::string& name, uint32_t frame)>;

struct SpriteArt {
  std::string name;
  uint32_t width = 0, height = 0;
  uint32_t frames = 1;                  // for image-only names; animated names count their cells
  std::vector<AnimationArt> animations;  // empty: the name is an image set only
  HitBoxes hits = HitBoxes::None;
  std::vector<NaniHitGroup> ownHits;    // when given, every cell's hit groups in place of hits'
  DrawFrame draw;                       // null: the labelled placeholder

  uint32_t FrameCount() const;
};

SpriteArt Image(std::string name, uint32_t width, uint32_t height, uint32_t frames = 1, DrawFrame draw = nullptr);
SpriteArt Animated(std::string name, uint32_t width, uint32_t height, std::vector<AnimationArt> animations,
                   HitBoxes hits = HitBoxes::None);
// The same with hit groups of its own on every cell.
SpriteArt AnimatedWithHits(std::string name, uint32_t width, uint32_t height, std::vector<AnimationArt> animations,
                           std::vector<NaniHitGroup> hits);

// The art drawn by draw in place of the labelled placeholder.
SpriteArt DrawnBy(SpriteArt art, DrawFrame draw);

// Draws every frame: the labelled placeholder in the name's tint unless the art draws its own.
std::vector<Canvas> DrawFrames(const SpriteArt& art);
// The labelled placeholder: the name's translucent tint, outlined, with the name and frame on it; and the
// same ground without the label.
void DrawPlaceholder(Canvas& c, const std::string& name, uint32_t frame);
void DrawBlank(Canvas& c, const std::string& name);
// Digits 0 to 9 as frames 0 to 9 (digit fonts), and a '/' as frame 10, in white (fonts drawn tinted).
void DrawDigit(Canvas& c, const std::string& name, uint32_t frame);
// Narrow white digits (and the separator) with a dark edge one pixel wide, for digits over the stage; dots
// dotWidth pixels wide, as tall as the frame allows.
DrawFrame EdgedDigits(int dotWidth);
// An opaque picture in the name's tint, outlined, with the name as large as it fits in the middle.
void DrawTitle(Canvas& c, const std::string& name, uint32_t frame);
// A menu cursor marker: a solid triangle pointing right (the right marker is drawn mirrored), white so that
// the cursor's colour shows as it is.
void DrawCursor(Canvas& c, const std::string& name, uint32_t frame);

// Bank entries of the image set (compressed single image or "NDDS" container) and of the animation bank.
BankEntry MakeImageEntry(const SpriteArt& art);
BankEntry MakeAnimationEntry(const SpriteArt& art);

// Read-back checks through the runtime library's decoders: a compressed image of frames sub-images of
// width x height, and a bank entry of either picture kind.
void CheckImage(const std::string& name, const uint8_t* data, uint32_t size, uint32_t frames, uint32_t width,
                uint32_t height);
void CheckPicture(const BankEntry& e, const NBNEntryData& d);

// A picture as a compressed 32-bit BMP, the form of the stand-in libraries' "NCMP" resources.
std::vector<uint8_t> EncodeNcmpPicture(const Canvas& c);
