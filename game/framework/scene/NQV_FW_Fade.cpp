/*
 * Runs a full-screen transition as a small state machine whose progress is the alpha byte of the
 * one-texture quad. A Set call stores colour, patterns and speeds, a Start call prepares the quad
 * and picks the phase, each Update advances that phase, and Draw puts the result over the frame. A
 * plain or patterned fade draws the quad directly; a cross-fade draws it into the mask texture
 * during Update, and Draw then lays the old scene over the new one through the mask. Init must
 * come first, and CreateMaskTarget after it, because Init releases everything held before.
 */
#include "NQV_FW_Fade.h"

#include <algorithm>
#include <cstring>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgPixelCentre.h"

namespace {
const DWORD kFvf1 = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
const DWORD kFvf2 = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

// Clamps before scaling and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives
// 255.
uint8_t ChannelByte(float c) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f); }

// 255 / frames; a zero frame count fades at once instead of dividing by zero.
uint32_t AlphaStep(uint8_t frames) { return frames ? 255u / frames : 255u; }
}  // namespace

NQV_FW_Fade::NQV_FW_Fade()
    : mc_graphics(nullptr), mc_quad1{}, mc_quad2{}, mc_stream1(sizeof(Vertex1), kFvf1),
      mc_stream2(sizeof(Vertex2), kFvf2), mc_active(0), mc_maskTexture(nullptr),
      mc_maskSurface(nullptr), mc_phase(PHASE_IDLE), mc_outPattern(nullptr), mc_inPattern(nullptr),
      mc_colour{0, 0, 0, 0}, mc_alphaOp(D3DTOP_MODULATE), mc_alphaStepOut(0), mc_alphaStepIn(0),
      mc_tilingOut{1.0f, 1.0f}, mc_tilingIn{1.0f, 1.0f}, mc_crossFade(0) {
  static_assert(sizeof(Vertex1) == 32 && sizeof(Vertex2) == 40, "pre-transformed fade vertices");
}

// Starts from Release, so a repeated call drops the mask target too and it has to be made again.
// After a failure mc_active is 0 and Draw does nothing.
bool NQV_FW_Fade::Init(NdxGraphics* graphics) {
  Release();
  if (!graphics || !graphics->GetDevice()) return false;
  mc_graphics = graphics;
  if (!mc_stream1.Initialize(graphics) || !mc_stream2.Initialize(graphics)) {
    Release();
    return false;
  }
  D3DVIEWPORT9 vp;
  graphics->GetDevice()->GetViewport(&vp);
  const float l = NdxgScreenCorner(static_cast<float>(vp.X)), t = NdxgScreenCorner(static_cast<float>(vp.Y));
  const float r = l + vp.Width, b = t + vp.Height;
  const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
  // The screen-sized pictures (the previous scene, the mask) span exactly 0 to 1, a texel to each pixel:
  // any further and the wrapping sampler would bring the first column in at the right and skip one on
  // the way.
  const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    mc_quad1[i] = Vertex1{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFFu, 0, us[i], vs[i]};
    mc_quad2[i] = Vertex2{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFFu, 0, us[i], vs[i], us[i], vs[i]};
  }
  return true;
}

void NQV_FW_Fade::Release() {
  mc_graphics = nullptr;
  mc_phase = PHASE_IDLE;
  mc_active = 0;
  // The patterns are forgotten, not released: the fade takes no reference to them, so their owner
  // must keep them alive while they are set.
  mc_outPattern = mc_inPattern = nullptr;
  ReleaseMaskTarget();
  mc_stream1.Release();
  mc_stream2.Release();
}

bool NQV_FW_Fade::CreateMaskTarget(const D3DSURFACE_DESC& backBuffer) {
  ReleaseMaskTarget();
  if (!mc_graphics || !mc_graphics->GetDevice()) return false;
  // The format needs an alpha channel, since the mask's alpha is what Draw uses. Textures in the
  // default pool must be released before a device reset and made again afterwards.
  if (FAILED(mc_graphics->GetDevice()->CreateTexture(backBuffer.Width, backBuffer.Height, 1, D3DUSAGE_RENDERTARGET,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mc_maskTexture, nullptr)) ||
      FAILED(mc_maskTexture->GetSurfaceLevel(0, &mc_maskSurface))) {
    ReleaseMaskTarget();
    return false;
  }
  return true;
}

void NQV_FW_Fade::ReleaseMaskTarget() {
  if (mc_maskSurface) mc_maskSurface->Release();
  if (mc_maskTexture) mc_maskTexture->Release();
  mc_maskSurface = nullptr;
  mc_maskTexture = nullptr;
}

// Stores the settings; the phase begins with StartFadeOut or StartFadeIn. Steps are whole numbers,
// so a fade can run slightly longer than asked: 30 frames give a step of 8, and a colour fade ends
// at the 32nd update.
void NQV_FW_Fade::SetFadeOutIn(const float colour[4], IDirect3DTexture9* outPattern, const float outTiling[2],
                               uint8_t outFrames, IDirect3DTexture9* inPattern, const float inTiling[2],
                               uint8_t inFrames) {
  mc_crossFade = 0;
  std::memcpy(mc_colour, colour, sizeof mc_colour);
  mc_outPattern = outPattern;
  mc_inPattern = inPattern;
  mc_tilingOut[0] = outTiling[0];
  mc_tilingOut[1] = outTiling[1];
  mc_tilingIn[0] = inTiling[0];
  mc_tilingIn[1] = inTiling[1];
  mc_alphaStepOut = AlphaStep(outFrames);
  mc_alphaStepIn = AlphaStep(inFrames);
}

void NQV_FW_Fade::SetCrossFade(IDirect3DTexture9* pattern, const float tiling[2], uint8_t frames) {
  mc_crossFade = 1;
  for (float& c : mc_colour) c = 1.0f;
  mc_inPattern = pattern;
  mc_outPattern = nullptr;
  mc_tilingOut[0] = mc_tilingOut[1] = 1.0f;
  mc_tilingIn[0] = tiling[0];
  mc_tilingIn[1] = tiling[1];
  // Covering needs no steps in a cross-fade: prvRenderMask fills the mask in one update, so only
  // the uncovering speed counts.
  mc_alphaStepOut = 0;
  mc_alphaStepIn = AlphaStep(frames) & 0xFFu;
}

void NQV_FW_Fade::StartFadeOut() {
  mc_alphaOp = D3DTOP_MODULATE;
  mc_phase = PHASE_OUT;
  mc_active = 1;
  prvPrepareQuad(false);
}

void NQV_FW_Fade::StartFadeIn() {
  // Adding 255 saturates every pixel whatever the pattern holds, so uncovering with a pattern
  // starts from a fully covered screen.
  mc_alphaOp = mc_inPattern ? D3DTOP_ADD : D3DTOP_MODULATE;
  mc_phase = PHASE_IN;
  mc_active = 1;
  prvPrepareQuad(true);
}

void NQV_FW_Fade::prvPrepareQuad(bool fadingIn) {
  Vertex1* v = mc_quad1;
  const uint32_t alpha = fadingIn ? 255u : 0u;
  const DWORD colour = (alpha << 24) | (ChannelByte(mc_colour[0]) << 16) | (ChannelByte(mc_colour[1]) << 8) |
                       ChannelByte(mc_colour[2]);
  float tu = 1.0f, tv = 1.0f;
  if (mc_crossFade) {
    if (mc_inPattern) {
      tu = mc_tilingIn[0];
      tv = mc_tilingIn[1];
    }
  } else if (fadingIn && mc_inPattern) {
    tu = mc_tilingIn[0];
    tv = mc_tilingIn[1];
  } else if (!fadingIn && mc_outPattern) {
    tu = mc_tilingOut[0];
    tv = mc_tilingOut[1];
  }
  for (int i = 0; i < 4; ++i) {
    v[i].diffuse = colour;
    // Bit 0 of the index marks the right corners and bit 1 the bottom ones, matching the order set
    // in Init. A horizontal tiling of 2 runs u from 0 to 2 and repeats the pattern twice.
    v[i].u = (i & 1) ? tu : 0.0f;
    v[i].v = (i & 2) ? tv : 0.0f;
  }
}

void NQV_FW_Fade::prvSetQuadAlpha(uint32_t alpha) {
  for (Vertex1& v : mc_quad1) v.diffuse = (v.diffuse & 0x00FFFFFFu) | (alpha << 24);
}

template <class V>
bool NQV_FW_Fade::stprvDraw(NdxgQuadStream& stream, const V (&quad)[4]) {
  uint32_t first = 0;
  void* data = stream.Lock(1, &first);
  // Without a lock the quad is skipped for this frame; the callers ignore the result and still
  // restore their render states.
  if (!data) return false;
  std::memcpy(data, quad, sizeof quad);
  stream.Unlock();
  if (!stream.Bind()) return false;
  stream.Draw(first, 1);
  return true;
}

// A finished uncovering clears mc_active, while a finished covering leaves it set so that Draw
// keeps painting the full cover. The result is already false on the update that ends the phase.
bool NQV_FW_Fade::Update() {
  bool ended = false;
  if (mc_phase == PHASE_IN) {
    if (mc_crossFade)
      ended = prvRenderMask(false);
    else if (mc_inPattern)
      ended = prvPatternStep(false, mc_alphaStepIn);
    else
      ended = prvColourStep(false);
    if (ended) {
      mc_active = 0;
      mc_phase = PHASE_IDLE;
    }
  } else if (mc_phase == PHASE_OUT) {
    if (mc_crossFade)
      ended = prvRenderMask(true);
    else if (mc_outPattern)
      ended = prvPatternStep(true, mc_alphaStepOut);
    else
      ended = prvColourStep(true);
    // A covered screen stays covered until the next fade-in starts.
    if (ended) mc_phase = PHASE_IDLE;
  }
  return mc_phase != PHASE_IDLE;
}

bool NQV_FW_Fade::prvColourStep(bool covering) {
  // Signed arithmetic lets the last step pass zero and be clamped: alpha 7 less a step of 8 is -1,
  // stored as 0.
  const int32_t alpha = static_cast<int32_t>(GetAlpha());
  if (covering) {
    const int32_t next = alpha + static_cast<int32_t>(mc_alphaStepOut);
    prvSetQuadAlpha(static_cast<uint32_t>(std::min(next, 255)));
    return next >= 255;
  }
  const int32_t next = alpha - static_cast<int32_t>(mc_alphaStepIn);
  prvSetQuadAlpha(static_cast<uint32_t>(std::max(next, 0)));
  return next <= 0;
}

// Two halves: the pattern's alpha is first multiplied by the rising alpha, then added to it, so dark parts
// of the pattern cover last; uncovering runs the same way backwards, so dark parts uncover first.
bool NQV_FW_Fade::prvPatternStep(bool covering, uint32_t step) {
  const int32_t alpha = static_cast<int32_t>(GetAlpha());
  // Both halves share the frame count, so each runs at twice the speed: a step of 8 becomes 16,
  // and each half takes 16 updates.
  const int32_t delta = static_cast<int32_t>(2 * step);
  if (covering) {
    const int32_t next = alpha + delta;
    if (next < 255) {
      prvSetQuadAlpha(static_cast<uint32_t>(next));
      return false;
    }
    // Pattern alpha times full alpha and pattern alpha plus 0 give the same picture, so changing
    // the operation and restarting at 0 causes no jump.
    if (mc_alphaOp == D3DTOP_MODULATE) {
      mc_alphaOp = D3DTOP_ADD;
      prvSetQuadAlpha(0);
      return false;
    }
    prvSetQuadAlpha(255);
    return true;
  }
  const int32_t next = alpha - delta;
  if (next >= 1) {
    prvSetQuadAlpha(static_cast<uint32_t>(next));
    return false;
  }
  if (mc_alphaOp == D3DTOP_ADD) {
    mc_alphaOp = D3DTOP_MODULATE;
    prvSetQuadAlpha(255);
    return false;
  }
  prvSetQuadAlpha(0);
  return true;
}

// The mask is white with the stepped alpha, drawn without blending over a transparent target, so its
// alpha alone says where the old scene still shows.
bool NQV_FW_Fade::prvRenderMask(bool covering) {
  // Steps the phase before anything can fail, so the transition still ends when the mask cannot be
  // drawn.
  const bool ended = covering ? true : prvPatternStep(false, mc_alphaStepIn);
  if (!mc_graphics || !mc_graphics->GetDevice() || !mc_maskSurface) return ended;
  IDirect3DDevice9* d = mc_graphics->GetDevice();
  IDirect3DSurface9* saved = nullptr;
  if (FAILED(d->GetRenderTarget(0, &saved))) return ended;
  // Opens a scene of its own, so Update has to be called outside any other BeginScene and EndScene
  // pair; inside one, BeginScene fails and the mask keeps its old contents.
  if (SUCCEEDED(d->BeginScene())) {
    d->SetRenderTarget(0, mc_maskSurface);
    if (covering) {
      d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    } else {
      d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
      const int32_t blend = mc_graphics->SetRenderStateCached(D3DRS_ALPHABLENDENABLE, FALSE);
      prvDrawQuad(mc_inPattern);
      mc_graphics->SetRenderStateCached(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(blend));
    }
    d->SetRenderTarget(0, saved);
    d->EndScene();
  }
  // GetRenderTarget added a reference, which would otherwise keep the surface alive.
  saved->Release();
  return ended;
}

// The one-texture quad in the fade's colour; the pattern, when given, decides the alpha by the stored
// operation.
void NQV_FW_Fade::prvDrawQuad(IDirect3DTexture9* pattern) {
  IDirect3DDevice9* d = mc_graphics->GetDevice();
  mc_graphics->SetTLVertexFormat(1);
  d->SetTexture(0, pattern);
  // Colour comes from the vertices alone, so the pattern's own colours never show.
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_ALPHAOP, pattern ? mc_alphaOp : static_cast<uint32_t>(D3DTOP_SELECTARG2));
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  mc_graphics->SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  mc_graphics->SetTextureStageStateCached(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  mc_graphics->SetSamplerStates(0, NdxgSamplerStatesType{D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP,
                                                         D3DTADDRESS_WRAP});
  const int32_t cull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  stprvDraw(mc_stream1, mc_quad1);
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(cull));
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  mc_graphics->SetTextureStageStateCached(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTexture(0, nullptr);
}

void NQV_FW_Fade::Draw(IDirect3DTexture9* previousScene) {
  if (!mc_active || !mc_graphics || !mc_graphics->GetDevice()) return;
  IDirect3DDevice9* d = mc_graphics->GetDevice();
  // Blended over the frame as the sprites are.
  mc_graphics->SetAlphaBlend(true);
  mc_graphics->SetRenderStateCached(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  mc_graphics->SetRenderStateCached(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  mc_graphics->SetRenderStateCached(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  if (!mc_crossFade) {
    d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // After a finished covering the phase is idle, so no pattern is used and the quad covers
    // everything in solid colour at alpha 255.
    IDirect3DTexture9* pattern = mc_phase == PHASE_IN ? mc_inPattern : mc_phase == PHASE_OUT ? mc_outPattern : nullptr;
    prvDrawQuad(pattern);
    return;
  }
  if (!previousScene || !mc_maskTexture) return;
  // The old scene where the mask is opaque, the new one where it is transparent.
  mc_graphics->SetTLVertexFormat(2);
  d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  d->SetTexture(0, previousScene);
  d->SetTexture(1, mc_maskTexture);
  // Stage 0 multiplies the old scene by the white vertex colour, and stage 1 multiplies that by
  // the mask. The mask is white too, so only its alpha changes the picture. mc_quad2 keeps alpha
  // 255 throughout, as the progress lives in the mask.
  for (uint32_t stage = 0; stage < 2; ++stage) {
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_COLORARG2, stage ? D3DTA_CURRENT : D3DTA_DIFFUSE);
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    mc_graphics->SetTextureStageStateCached(stage, D3DTSS_ALPHAARG2, stage ? D3DTA_CURRENT : D3DTA_DIFFUSE);
  }
  mc_graphics->SetTextureStageStateCached(1, D3DTSS_TEXCOORDINDEX, 1);
  mc_graphics->SetSamplerStates(0, NdxgSamplerStatesType{D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_WRAP,
                                                         D3DTADDRESS_WRAP});
  mc_graphics->SetSamplerStates(1, NdxgSamplerStatesType{D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_WRAP,
                                                         D3DTADDRESS_WRAP});
  const int32_t cull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  stprvDraw(mc_stream2, mc_quad2);
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(cull));
  // Later one-texture drawing must not be multiplied by the mask, and a mask left bound would be
  // source and target at once when the next Update draws into it.
  mc_graphics->SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  mc_graphics->SetTextureStageStateCached(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d->SetTexture(0, nullptr);
  d->SetTexture(1, nullptr);
}
