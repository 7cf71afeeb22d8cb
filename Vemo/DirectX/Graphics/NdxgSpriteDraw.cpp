#include "DirectX/Graphics/NdxgSpriteDraw.h"

#include <d3dx9.h>

#include <cmath>
#include <utility>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgColor.h"

namespace {
struct WorldVertex {
  float x, y, z;
  uint32_t diffuse, specular;
  float u, v;
};
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(WorldVertex) == 28 && sizeof(ScreenVertex) == 32, "vertex layouts of the two FVFs");

const uint32_t kDeclaredFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// The steps the two controllers share.
bool CreateQuadBuffer(NdxGraphics* graphics, UINT bytes, IDirect3DVertexBuffer9** buffer) {
  *buffer = nullptr;
  if (FAILED(graphics->GetDevice()->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, kDeclaredFVF, D3DPOOL_MANAGED,
                                                       buffer, nullptr))) {
    *buffer = nullptr;
    return false;
  }
  return true;
}

void ReleaseBuffer(IDirect3DVertexBuffer9** buffer) {
  if (*buffer) (*buffer)->Release();
  *buffer = nullptr;
}

void SaveSamplerAndClearDepth(NdxGraphics* graphics, uint32_t saved[4]) {
  IDirect3DDevice9* device = graphics->GetDevice();
  const D3DSAMPLERSTATETYPE states[4] = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV};
  for (int i = 0; i < 4; ++i) {
    DWORD value = 0;
    device->GetSamplerState(0, states[i], &value);
    saved[i] = value;
  }
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void RestoreStates(NdxGraphics* graphics, const uint32_t saved[4]) {
  if (!graphics || !graphics->IsReady()) return;
  graphics->SetSamplerStateCached(0, D3DSAMP_MINFILTER, saved[0]);
  graphics->SetSamplerStateCached(0, D3DSAMP_MAGFILTER, saved[1]);
  graphics->SetSamplerStateCached(0, D3DSAMP_ADDRESSU, saved[2]);
  graphics->SetSamplerStateCached(0, D3DSAMP_ADDRESSV, saved[3]);
  graphics->SetTextureStageStateCached(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  graphics->SetRenderStateCached(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  graphics->SetRenderStateCached(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  graphics->SetTextureStageStateCached(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

// The texture's level-0 size, or false when it cannot be read.
bool TextureSize(IDirect3DTexture9* texture, float* w, float* h) {
  D3DSURFACE_DESC desc;
  if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0) return false;
  *w = static_cast<float>(desc.Width);
  *h = static_cast<float>(desc.Height);
  return true;
}

}  // namespace

// ---- world sprites

NdxgLSpriteCtrl::NdxgLSpriteCtrl(int32_t capacity)
    : NdxgSpriteCtrlBase<NLSPRITEID>(capacity, 1), mc_vertexBuffer(nullptr), mc_savedSampler{1, 1, 3, 3} {}

NdxgLSpriteCtrl::~NdxgLSpriteCtrl() { NdxgLSpriteCtrl::Release(); }

bool NdxgLSpriteCtrl::Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) {
  Release();
  if (NdxgSpriteCtrlBase<NLSPRITEID>::Initialize(graphics, textureCtrl) &&
      CreateQuadBuffer(graphics, 4 * sizeof(WorldVertex), &mc_vertexBuffer))
    return true;
  Release();
  return false;
}

void NdxgLSpriteCtrl::Release() {
  ReleaseBuffer(&mc_vertexBuffer);
  NdxgSpriteCtrlBase<NLSPRITEID>::Release();
}

bool NdxgLSpriteCtrl::BeginDraw() {
  if (!mc_graphics || !mc_graphics->IsReady()) return false;
  mc_graphics->SetLVertexFormat(0, 1);
  SaveSamplerAndClearDepth(mc_graphics, mc_savedSampler);
  return true;
}

void NdxgLSpriteCtrl::EndDraw() { RestoreStates(mc_graphics, mc_savedSampler); }

bool NdxgLSpriteCtrl::Draw(NdxgSBaseType** records, int32_t count) {
  if (!mc_vertexBuffer || !mc_graphics || !mc_graphics->IsReady()) return true;
  IDirect3DDevice9* device = mc_graphics->GetDevice();
  const int32_t previousCull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetStreamSource(0, mc_vertexBuffer, 0, sizeof(WorldVertex));
  const float widen = 9.999999747378752e-06f;
  for (int32_t i = 0; i < count; ++i) {
    const NdxgSBaseType& r = *records[i];
    IDirect3DTexture9* texture = GetSpriteTexture(r);
    float texW, texH;
    if (!texture || !TextureSize(texture, &texW, &texH)) continue;
    D3DXMATRIX rotation, translation, world;
    D3DXMatrixRotationZ(&rotation, r.angle);
    D3DXMatrixTranslation(&translation, r.x, r.y, 0.0f);
    D3DXMatrixMultiply(&world, &rotation, &translation);
    const float w = static_cast<float>(r.sourceRect.right - r.sourceRect.left);
    const float h = static_cast<float>(r.sourceRect.bottom - r.sourceRect.top);
    const uint32_t diffuse = NdxgPackColor(r.color[0], r.color[1], r.color[2], r.color[3]);
    const uint32_t specular = NdxgPackColor(r.specular[0], r.specular[1], r.specular[2], r.specular[3]);
    float xl = -r.originX * r.scaleX, xr = (w - r.originX) * r.scaleX;
    float yb = -r.originY * r.scaleY, yt = (h - r.originY) * r.scaleY;
    float uL = static_cast<float>(r.sourceRect.left) / texW - widen;
    float uR = static_cast<float>(r.sourceRect.right) / texW + widen;
    float vT = static_cast<float>(r.sourceRect.top) / texH - widen;
    float vB = static_cast<float>(r.sourceRect.bottom) / texH + widen;
    if (r.flipX) {
      xl -= 1.0f;
      xr -= 1.0f;
      std::swap(uL, uR);
    }
    if (r.flipY) {
      yb += 1.0f;
      yt += 1.0f;
      std::swap(vT, vB);
    }
    WorldVertex* v = nullptr;
    if (SUCCEEDED(mc_vertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), D3DLOCK_DISCARD))) {
      v[0] = {xl, yb, 0.0f, diffuse, specular, uL, vB};
      v[1] = {xl, yt, 0.0f, diffuse, specular, uL, vT};
      v[2] = {xr, yb, 0.0f, diffuse, specular, uR, vB};
      v[3] = {xr, yt, 0.0f, diffuse, specular, uR, vT};
      mc_vertexBuffer->Unlock();
    }
    device->SetTransform(D3DTS_WORLD, &world);
    ApplyRenderState(r.renderState, r.scaleX, r.scaleY, r.angle);
    device->SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(previousCull));
  return true;
}

// ---- screen sprites

NdxgTLSpriteCtrl::NdxgTLSpriteCtrl(int32_t capacity)
    : NdxgSpriteCtrlBase<NTLSPRITEID>(capacity, 2), mc_vertexBuffer(nullptr), mc_savedSampler{1, 1, 3, 3} {}

NdxgTLSpriteCtrl::~NdxgTLSpriteCtrl() { NdxgTLSpriteCtrl::Release(); }

bool NdxgTLSpriteCtrl::Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) {
  Release();
  if (NdxgSpriteCtrlBase<NTLSPRITEID>::Initialize(graphics, textureCtrl) &&
      CreateQuadBuffer(graphics, 4 * sizeof(ScreenVertex), &mc_vertexBuffer))
    return true;
  Release();
  return false;
}

void NdxgTLSpriteCtrl::Release() {
  ReleaseBuffer(&mc_vertexBuffer);
  NdxgSpriteCtrlBase<NTLSPRITEID>::Release();
}

bool NdxgTLSpriteCtrl::BeginDraw() {
  if (!mc_graphics || !mc_graphics->IsReady()) return false;
  mc_graphics->SetTLVertexFormat(1);
  SaveSamplerAndClearDepth(mc_graphics, mc_savedSampler);
  return true;
}

void NdxgTLSpriteCtrl::EndDraw() { RestoreStates(mc_graphics, mc_savedSampler); }

bool NdxgTLSpriteCtrl::Draw(NdxgSBaseType** records, int32_t count) {
  if (!mc_vertexBuffer || !mc_graphics || !mc_graphics->IsReady()) return true;
  IDirect3DDevice9* device = mc_graphics->GetDevice();
  const int32_t previousCull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetStreamSource(0, mc_vertexBuffer, 0, sizeof(ScreenVertex));
  for (int32_t i = 0; i < count; ++i) {
    const NdxgSBaseType& r = *records[i];
    IDirect3DTexture9* texture = GetSpriteTexture(r);
    float texW, texH;
    if (!texture || !TextureSize(texture, &texW, &texH)) continue;
    const float w = static_cast<float>(r.sourceRect.right - r.sourceRect.left);
    const float h = static_cast<float>(r.sourceRect.bottom - r.sourceRect.top);
    const uint32_t diffuse = NdxgPackColor(r.color[0], r.color[1], r.color[2], r.color[3]);
    const uint32_t specular = NdxgPackColor(r.specular[0], r.specular[1], r.specular[2], r.specular[3]);
    float uL = static_cast<float>(r.sourceRect.left) / texW, uR = static_cast<float>(r.sourceRect.right) / texW;
    float vT = static_cast<float>(r.sourceRect.top) / texH, vB = static_cast<float>(r.sourceRect.bottom) / texH;
    float dx = 0.0f, dy = 0.0f;
    if (r.flipX) {
      dx = -1.0f;
      std::swap(uL, uR);
    }
    if (r.flipY) {
      dy = -1.0f;
      std::swap(vT, vB);
    }
    // Rotated first, then scaled along the screen axes, then moved.
    const float c = std::cos(r.angle), s = std::sin(r.angle);
    const float corners[4][2] = {
        {-r.originX, -r.originY}, {w - r.originX, -r.originY}, {-r.originX, h - r.originY}, {w - r.originX, h - r.originY}};
    const float uv[4][2] = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
    ScreenVertex* v = nullptr;
    if (SUCCEEDED(mc_vertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), D3DLOCK_DISCARD))) {
      for (int k = 0; k < 4; ++k) {
        const float px = corners[k][0], py = corners[k][1];
        v[k] = {(px * c - py * s) * r.scaleX + r.x + dx, (px * s + py * c) * r.scaleY + r.y + dy, 0.0f, 1.0f,
                diffuse, specular, uv[k][0], uv[k][1]};
      }
      mc_vertexBuffer->Unlock();
    }
    ApplyRenderState(r.renderState, r.scaleX, r.scaleY, r.angle);
    device->SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(previousCull));
  return true;
}
