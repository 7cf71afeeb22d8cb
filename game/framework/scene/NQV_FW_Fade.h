#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "DirectX/Graphics/NdxgQuadStream.h"

class NdxGraphics;

// The full-screen fade over a scene change: a plain colour fade, a wipe that covers and uncovers through
// a grey-scale pattern (the pattern's alpha decides which pixels go first), or a cross-fade in which the
// old scene, drawn into a texture, is wiped away over the new one through a mask rendered from a pattern.
// The quads live in memory, where every frame's step changes them; each draw appends them to a dynamic
// stream as the sprites are, so the device is never waited on. (Drawn straight from memory, they made the
// device make a buffer of its own at the first frame, whose first lock waited for the start's picture
// uploads.)
class NQV_FW_Fade {
 public:
  enum { PHASE_IN = 0, PHASE_OUT = 1, PHASE_IDLE = 2 };

  NQV_FW_Fade();
  NQV_FW_Fade(const NQV_FW_Fade&) = delete;
  NQV_FW_Fade& operator=(const NQV_FW_Fade&) = delete;
  virtual ~NQV_FW_Fade() { Release(); }

  bool Init(NdxGraphics* graphics);
  void Release();
  bool CreateMaskTarget(const D3DSURFACE_DESC& backBuffer);
  void ReleaseMaskTarget();

  void SetFadeOutIn(const float colour[4], IDirect3DTexture9* outPattern, const float outTiling[2], uint8_t outFrames,
                    IDirect3DTexture9* inPattern, const float inTiling[2], uint8_t inFrames);
  void SetCrossFade(IDirect3DTexture9* pattern, const float tiling[2], uint8_t frames);
  void StartFadeOut();
  void StartFadeIn();
  // One frame of the running phase; true while a phase runs.
  bool Update();
  void Draw(IDirect3DTexture9* previousScene);

  bool IsActive() const { return mc_active != 0; }
  bool IsCrossFade() const { return mc_crossFade != 0; }
  uint32_t GetPhase() const { return mc_phase; }
  // The alpha of the quad's first vertex, which carries the fade's progress.
  uint32_t GetAlpha() const { return mc_quad1[0].diffuse >> 24; }
  IDirect3DTexture9* GetMaskTexture() const { return mc_maskTexture; }
  IDirect3DTexture9* GetOutPattern() const { return mc_outPattern; }
  IDirect3DTexture9* GetInPattern() const { return mc_inPattern; }

 private:
  // Pre-transformed vertices with one and with two texture coordinate sets.
  struct Vertex1 {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u, v;
  };
  struct Vertex2 {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u0, v0, u1, v1;
  };

  template <class V>
  static bool stprvDraw(NdxgQuadStream& stream, const V (&quad)[4]);
  void prvPrepareQuad(bool fadingIn);
  void prvSetQuadAlpha(uint32_t alpha);
  bool prvColourStep(bool covering);
  bool prvPatternStep(bool covering, uint32_t step);
  bool prvRenderMask(bool covering);
  void prvDrawQuad(IDirect3DTexture9* pattern);

  NdxGraphics* mc_graphics;
  Vertex1 mc_quad1[4];
  Vertex2 mc_quad2[4];
  NdxgQuadStream mc_stream1;
  NdxgQuadStream mc_stream2;
  uint8_t mc_active;
  IDirect3DTexture9* mc_maskTexture;
  IDirect3DSurface9* mc_maskSurface;
  uint32_t mc_phase;
  IDirect3DTexture9* mc_outPattern;
  IDirect3DTexture9* mc_inPattern;
  float mc_colour[4];
  uint32_t mc_alphaOp;
  uint32_t mc_alphaStepOut;
  uint32_t mc_alphaStepIn;
  float mc_tilingOut[2];
  float mc_tilingIn[2];
  uint8_t mc_crossFade;
};
