#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

class NdxgTexture;

// Blending and sampling of one sprite, set on the device right before its draw call.
struct NdxgSRenderStateType {
  uint32_t alphaOp;    // D3DTSS_ALPHAOP of stage 0
  uint32_t colorOp;    // D3DTSS_COLOROP of stage 0
  uint32_t blendOp;    // D3DRS_BLENDOP
  uint32_t srcBlend;   // D3DRS_SRCBLEND
  uint32_t destBlend;  // D3DRS_DESTBLEND
  uint32_t filter;     // 0 automatic, 1 linear, 2 point; other values behave as 0
  uint32_t addressU;   // D3DSAMP_ADDRESSU of sampler 0
  uint32_t addressV;   // D3DSAMP_ADDRESSV of sampler 0
  static NdxgSRenderStateType Defaults();
};

// The plain description of one textured quad. Records own nothing.
class NdxgSBaseType {
 public:
  NdxgSBaseType(int32_t kind, const NdxgSBaseType* source);
  NdxgSBaseType(const NdxgSBaseType& other) = default;
  // Virtual so that a controller can free a record through its base, whatever its kind.
  virtual ~NdxgSBaseType() = default;
  NdxgSBaseType& operator=(const NdxgSBaseType& other) = default;
  // Every field but kind; the derived type's texture pointer is not touched.
  NdxgSBaseType& CopyFrom(const NdxgSBaseType& source);
  virtual void Reset(int32_t group);

  int32_t kind;  // 0 NdxgS1Type, 1 NdxgS2Type
  int32_t group;
  NdxgSRenderStateType renderState;
  float x, y;
  float originX, originY;
  float scaleX, scaleY;
  RECT sourceRect;  // empty when all four are <= 0
  float color[4];
  float specular[4];
  float angle;
  float priority;  // larger values are drawn first
  uint8_t flipX;
  uint8_t flipY;
  uint8_t visible;
  int32_t frame;
};

// A sprite showing frame `frame` of an image set.
class NdxgS1Type : public NdxgSBaseType {
 public:
  NdxgS1Type();
  void Reset(int32_t group) override;
  NdxgTexture* imageSet;
};

// A sprite showing a Direct3D texture given directly (no reference is taken).
class NdxgS2Type : public NdxgSBaseType {
 public:
  NdxgS2Type();
  void Reset(int32_t group) override;
  IDirect3DTexture9* texture;
};

// A sprite's block of caller data.
class NdxgSExDataType {
 public:
  NdxgSExDataType() : data(nullptr), size(0) {}
  NdxgSExDataType(const NdxgSExDataType&) = delete;
  NdxgSExDataType& operator=(const NdxgSExDataType&) = delete;
  virtual ~NdxgSExDataType();
  bool Assign(const void* source, uint32_t bytes);

  uint8_t* data;
  uint32_t size;
};

bool NdxgIsEmptyRect(const RECT& r);
