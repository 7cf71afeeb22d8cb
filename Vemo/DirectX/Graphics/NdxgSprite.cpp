/*
 * Gives sprite records their default values, copies the part they have in common, and manages a
 * block of extra data. The base handles the common fields, while each derived type clears its own
 * image pointer on top.
 */
#include "DirectX/Graphics/NdxgSprite.h"

#include <cstdlib>
#include <cstring>

NdxgSRenderStateType NdxgSRenderStateType::Defaults() {
  return {D3DTOP_MODULATE, D3DTOP_MODULATE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0,
          D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP};
}

NdxgSBaseType::NdxgSBaseType(int32_t kind_, const NdxgSBaseType* source)
    : kind(kind_), renderState(NdxgSRenderStateType::Defaults()) {
  if (source) {
    CopyFrom(*source);
  } else {
    // Without a source the record starts with the defaults and group -1.
    NdxgSBaseType::Reset(-1);
  }
}

// Leaves kind alone, as it is fixed at construction; the image pointers of the derived types are
// not copied either.
NdxgSBaseType& NdxgSBaseType::CopyFrom(const NdxgSBaseType& s) {
  group = s.group;
  renderState = s.renderState;
  x = s.x;
  y = s.y;
  originX = s.originX;
  originY = s.originY;
  scaleX = s.scaleX;
  scaleY = s.scaleY;
  sourceRect = s.sourceRect;
  std::memcpy(color, s.color, sizeof color);
  std::memcpy(specular, s.specular, sizeof specular);
  angle = s.angle;
  priority = s.priority;
  flipX = s.flipX;
  flipY = s.flipY;
  visible = s.visible;
  frame = s.frame;
  return *this;
}

void NdxgSBaseType::Reset(int32_t group_) {
  group = group_;
  renderState = NdxgSRenderStateType::Defaults();
  x = y = 0;
  originX = originY = 0;
  scaleX = scaleY = 1;
  sourceRect = RECT{0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    color[i] = 1;
    specular[i] = 0;
  }
  angle = 0;
  priority = 0;
  flipX = flipY = 0;
  visible = 1;
  frame = 0;
}

NdxgS1Type::NdxgS1Type() : NdxgSBaseType(0, nullptr), imageSet(nullptr) {}

void NdxgS1Type::Reset(int32_t group_) {
  NdxgSBaseType::Reset(group_);
  // Only the pointer is dropped; nothing is released here.
  imageSet = nullptr;
}

NdxgS2Type::NdxgS2Type() : NdxgSBaseType(1, nullptr), texture(nullptr) {}

void NdxgS2Type::Reset(int32_t group_) {
  NdxgSBaseType::Reset(group_);
  texture = nullptr;
}

NdxgSExDataType::~NdxgSExDataType() { std::free(data); }

bool NdxgSExDataType::Assign(const void* source, uint32_t bytes) {
  // A block of the same size is reused, so repeated updates need no allocation.
  if (data && size == bytes) {
    if (bytes) std::memcpy(data, source, bytes);
    return true;
  }
  std::free(data);
  // Cleared before the new allocation, so that a failed malloc leaves an empty object and the
  // destructor does not free the old block twice.
  data = nullptr;
  size = 0;
  if (bytes == 0) return true;
  data = static_cast<uint8_t*>(std::malloc(bytes));
  if (!data) return false;
  std::memcpy(data, source, bytes);
  size = bytes;
  return true;
}

// One positive edge is enough to make a rectangle count as set; the all-zero one from Reset is
// empty.
bool NdxgIsEmptyRect(const RECT& r) { return r.left <= 0 && r.top <= 0 && r.right <= 0 && r.bottom <= 0; }
