#pragma once
#include "DirectX/Graphics/NdxgQuadStream.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

// World sprites: world units with y upward, drawn through the world, view and projection transforms that
// the camera sets.
class NdxgLSpriteCtrl : public NdxgSpriteCtrlBase<NLSPRITEID> {
 public:
  explicit NdxgLSpriteCtrl(int32_t capacity);
  ~NdxgLSpriteCtrl() override;
  bool Draw(NdxgSBaseType** records, int32_t count) override;
  bool Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) override;
  void Release() override;
  bool BeginDraw() override;
  void EndDraw() override;

 private:
  NdxgQuadStream mc_quads;
  uint32_t mc_savedSampler[4];  // min filter, mag filter, address U, address V
};

// Screen sprites: pixels from the top-left corner with y downward, drawn as pre-transformed vertices.
class NdxgTLSpriteCtrl : public NdxgSpriteCtrlBase<NTLSPRITEID> {
 public:
  explicit NdxgTLSpriteCtrl(int32_t capacity);
  ~NdxgTLSpriteCtrl() override;
  bool Draw(NdxgSBaseType** records, int32_t count) override;
  bool Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) override;
  void Release() override;
  bool BeginDraw() override;
  void EndDraw() override;

 private:
  NdxgQuadStream mc_quads;
  uint32_t mc_savedSampler[4];
};
