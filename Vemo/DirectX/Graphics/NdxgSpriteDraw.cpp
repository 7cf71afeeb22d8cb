/*
 * Turns sorted sprite records into textured quads, for world sprites with y pointing up and for
 * screen sprites in pixels with y pointing down. Each Draw supplies a function that computes one
 * sprite's four vertices; DrawQuads fills the vertex stream with them and joins neighbouring
 * sprites of equal texture and states into one draw call, without changing their order. BeginDraw
 * saves the sampler states that EndDraw puts back, so the two belong around the drawing.
 */
#include "DirectX/Graphics/NdxgSpriteDraw.h"

#include <d3dx9.h>

#include <cmath>
#include <utility>
#include <vector>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgColor.h"
#include "DirectX/Graphics/NdxgPixelCentre.h"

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

// The order of the four values is shared with RestoreStates: minification, magnification, address
// U, address V. Only depth is cleared, to the far value 1.0, so depth left by earlier drawing does
// not count against the sprites.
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

// Only the sampler states return to their saved values. The stage operations and blend factors are
// set to fixed ones, modulation and ordinary alpha blending, whatever they were before BeginDraw.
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
  // A zero size counts as a failure because the vertex writers divide by width and height.
  if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0) return false;
  *w = static_cast<float>(desc.Width);
  *h = static_cast<float>(desc.Height);
  return true;
}

// A sprite of the list that has a texture, with the filter its states choose.
struct QuadItem {
  const NdxgSBaseType* record;
  IDirect3DTexture9* texture;
  float texW, texH;
  bool point;
};

// Whether two sprites set the same device states.
bool SameStates(const QuadItem& a, const QuadItem& b) {
  const NdxgSRenderStateType &s = a.record->renderState, &t = b.record->renderState;
  // Compares the resolved point flag instead of the filter field: with an automatic filter, scale
  // and angle decide, so equal fields can still need different samplers.
  return s.alphaOp == t.alphaOp && s.colorOp == t.colorOp && s.blendOp == t.blendOp && s.srcBlend == t.srcBlend &&
         s.destBlend == t.destBlend && s.addressU == t.addressU && s.addressV == t.addressV && a.point == b.point;
}

// Draws the list in its order: the quads of up to a buffer's worth of sprites go into the stream with one
// lock, then each run of consecutive sprites with the same texture and states is drawn with one call.
// write(record, texW, texH, vertices) fills one quad.
template <class Vertex, class Ctrl, class Write>
void DrawQuads(Ctrl& ctrl, IDirect3DDevice9* device, NdxgQuadStream& stream, NdxgSBaseType** records, int32_t count,
               Write write) {
  std::vector<QuadItem> items;
  QuadItem applied{nullptr, nullptr, 0.0f, 0.0f, false};  // the sprite whose states the device has
  items.reserve(static_cast<size_t>(count) < NdxgQuadStream::kQuads ? static_cast<size_t>(count)
                                                                      : NdxgQuadStream::kQuads);
  for (int32_t next = 0; next < count;) {
    items.clear();
    for (; next < count && items.size() < NdxgQuadStream::kQuads; ++next) {
      const NdxgSBaseType& r = *records[next];
      QuadItem item{&r, ctrl.GetSpriteTexture(r), 0.0f, 0.0f, false};
      if (!item.texture) continue;
      item.point = NdxgFilterIsPoint(r.renderState.filter, r.scaleX, r.scaleY, r.angle);
      if (!items.empty() && items.back().texture == item.texture) {
        item.texW = items.back().texW;
        item.texH = items.back().texH;
      } else if (!TextureSize(item.texture, &item.texW, &item.texH)) {
        continue;
      }
      items.push_back(item);
    }
    // Sprites without a usable texture take no place in items, so an empty batch means the inner
    // loop has reached the end of the list.
    if (items.empty()) break;
    uint32_t first = 0;
    Vertex* v = static_cast<Vertex*>(stream.Lock(static_cast<uint32_t>(items.size()), &first));
    // A failed lock drops this batch only. next has already moved past it, so the loop still ends.
    if (!v) continue;
    for (const QuadItem& item : items) {
      write(*item.record, item.texW, item.texH, v);
      v += 4;
    }
    stream.Unlock();
    // Only neighbours are joined, because sorting by texture would break the priority order. With
    // equal states, textures A, A, B, A give three calls: two quads, one quad, one quad.
    for (size_t i = 0; i < items.size();) {
      const NdxgSBaseType& r = *items[i].record;
      size_t end = i + 1;
      while (end < items.size() && items[end].texture == items[i].texture && SameStates(items[i], items[end])) ++end;
      ctrl.GetSpriteTexture(r);  // selects the frame's palette again for this run
      // A run that only changes the texture leaves the states that the run before it set.
      if (!applied.record || !SameStates(applied, items[i]))
        ctrl.ApplyRenderState(r.renderState, r.scaleX, r.scaleY, r.angle);
      applied = items[i];
      device->SetTexture(0, items[i].texture);
      // Each quad has four vertices: with first 40 and a run over items 3 and 4, drawing starts at
      // vertex 52 and covers 2 quads.
      stream.Draw(first + static_cast<uint32_t>(i) * 4, static_cast<uint32_t>(end - i));
      i = end;
    }
  }
}

}  // namespace

// ---- world sprites

NdxgLSpriteCtrl::NdxgLSpriteCtrl(int32_t capacity)
    : NdxgSpriteCtrlBase<NLSPRITEID>(capacity, 1), mc_quads(sizeof(WorldVertex), kDeclaredFVF),
      mc_savedSampler{1, 1, 3, 3} {}

// The quad stream has to be released here, while this class still exists; the base destructor then
// runs only its own Release, which finds an empty table.
NdxgLSpriteCtrl::~NdxgLSpriteCtrl() { NdxgLSpriteCtrl::Release(); }

bool NdxgLSpriteCtrl::Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) {
  Release();
  // The order matters: the base Initialize calls the virtual Release, which would drop a quad
  // stream that had been set up before it.
  if (NdxgSpriteCtrlBase<NLSPRITEID>::Initialize(graphics, textureCtrl) && mc_quads.Initialize(graphics)) return true;
  Release();
  return false;
}

void NdxgLSpriteCtrl::Release() {
  mc_quads.Release();
  NdxgSpriteCtrlBase<NLSPRITEID>::Release();
}

bool NdxgLSpriteCtrl::BeginDraw() {
  if (!mc_graphics || !mc_graphics->IsReady()) return false;
  mc_graphics->SetLVertexFormat(0, 1);
  SaveSamplerAndClearDepth(mc_graphics, mc_savedSampler);
  return true;
}

void NdxgLSpriteCtrl::EndDraw() { RestoreStates(mc_graphics, mc_savedSampler); }

// The records must be in final order. True is returned even when the device is not ready or the
// stream cannot be bound, in which case nothing is drawn.
bool NdxgLSpriteCtrl::Draw(NdxgSBaseType** records, int32_t count) {
  if (!mc_graphics || !mc_graphics->IsReady() || !mc_quads.Bind()) return true;
  IDirect3DDevice9* device = mc_graphics->GetDevice();
  // A negative scale reverses the winding of a quad, and with culling on such a sprite could
  // vanish. The previous mode is put back at the end.
  const int32_t previousCull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  const auto write = [](const NdxgSBaseType& r, float texW, float texH, WorldVertex* v) {
    // Moves the texture edges outwards by about 0.00001 of the texture, which is 0.00256 texel on
    // one 256 wide.
    const float widen = 9.999999747378752e-06f;
    const float w = static_cast<float>(r.sourceRect.right - r.sourceRect.left);
    const float h = static_cast<float>(r.sourceRect.bottom - r.sourceRect.top);
    const uint32_t diffuse = NdxgPackColor(r.color[0], r.color[1], r.color[2], r.color[3]);
    const uint32_t specular = NdxgPackColor(r.specular[0], r.specular[1], r.specular[2], r.specular[3]);
    // Corners relative to the pivot, scaled before any rotation. Width 32, originX 16 and scaleX 2
    // give -32 to 32. Since y points up, originY counts from the bottom edge: height 48 with
    // originY 0 gives 0 to 48, a sprite standing on its pivot.
    float xl = -r.originX * r.scaleX, xr = (w - r.originX) * r.scaleX;
    float yb = -r.originY * r.scaleY, yt = (h - r.originY) * r.scaleY;
    float uL = static_cast<float>(r.sourceRect.left) / texW - widen;
    float uR = static_cast<float>(r.sourceRect.right) / texW + widen;
    float vT = static_cast<float>(r.sourceRect.top) / texH - widen;
    float vB = static_cast<float>(r.sourceRect.bottom) / texH + widen;
    // A flip swaps the texture edges, not the corners, and shifts the quad by one unit after
    // scaling but before rotation.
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
    // Rotated about the pivot, then moved: RotationZ(angle) x Translation(x, y, 0). Unturned, that is the
    // translation alone, to the same bits.
    D3DXMATRIX m;
    if (r.angle == 0.0f) {
      D3DXMatrixTranslation(&m, r.x, r.y, 0.0f);
    } else {
      D3DXMATRIX rotation, translation;
      D3DXMatrixRotationZ(&rotation, r.angle);
      D3DXMatrixTranslation(&translation, r.x, r.y, 0.0f);
      D3DXMatrixMultiply(&m, &rotation, &translation);
    }
    // Bottom left, top left, bottom right, top right. As in the screen version, vertices 1 and 2
    // are opposite corners; both kinds go through the same stream class, so that pattern has to
    // stay.
    const float corners[4][4] = {{xl, yb, uL, vB}, {xl, yt, uL, vT}, {xr, yb, uR, vB}, {xr, yt, uR, vT}};
    for (int k = 0; k < 4; ++k) {
      const float px = corners[k][0], py = corners[k][1];
      // Row vector times matrix, with the translation in the fourth row. A corner at (10, 0)
      // turned by 90 degrees becomes (0, 10), and with the sprite at (100, 50) it lands at (100,
      // 60).
      v[k] = {px * m._11 + py * m._21 + m._41, px * m._12 + py * m._22 + m._42, 0.0f, diffuse, specular,
              corners[k][2], corners[k][3]};
    }
  };
  // The sprite's own transform is applied here, so that sprites sharing texture and states share a draw;
  // the device's world transform stays the identity.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  DrawQuads<WorldVertex>(*this, device, mc_quads, records, count, write);
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(previousCull));
  return true;
}

// ---- screen sprites

NdxgTLSpriteCtrl::NdxgTLSpriteCtrl(int32_t capacity)
    : NdxgSpriteCtrlBase<NTLSPRITEID>(capacity, 2), mc_quads(sizeof(ScreenVertex), kDeclaredFVF),
      mc_savedSampler{1, 1, 3, 3} {}

NdxgTLSpriteCtrl::~NdxgTLSpriteCtrl() { NdxgTLSpriteCtrl::Release(); }

bool NdxgTLSpriteCtrl::Initialize(NdxGraphics* graphics, NdxgTextureCtrl* textureCtrl) {
  Release();
  if (NdxgSpriteCtrlBase<NTLSPRITEID>::Initialize(graphics, textureCtrl) && mc_quads.Initialize(graphics)) return true;
  Release();
  return false;
}

void NdxgTLSpriteCtrl::Release() {
  mc_quads.Release();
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
  if (!mc_graphics || !mc_graphics->IsReady() || !mc_quads.Bind()) return true;
  const int32_t previousCull = mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_NONE);
  const auto write = [](const NdxgSBaseType& r, float texW, float texH, ScreenVertex* v) {
    const float w = static_cast<float>(r.sourceRect.right - r.sourceRect.left);
    const float h = static_cast<float>(r.sourceRect.bottom - r.sourceRect.top);
    const uint32_t diffuse = NdxgPackColor(r.color[0], r.color[1], r.color[2], r.color[3]);
    const uint32_t specular = NdxgPackColor(r.specular[0], r.specular[1], r.specular[2], r.specular[3]);
    float uL = static_cast<float>(r.sourceRect.left) / texW, uR = static_cast<float>(r.sourceRect.right) / texW;
    float vT = static_cast<float>(r.sourceRect.top) / texH, vB = static_cast<float>(r.sourceRect.bottom) / texH;
    // Unlike in the world version, the flip shift is added after rotation and scaling, so it is
    // one pixel left or up on the screen whatever the angle.
    float dx = 0.0f, dy = 0.0f;
    if (r.flipX) {
      dx = -1.0f;
      std::swap(uL, uR);
    }
    if (r.flipY) {
      dy = -1.0f;
      std::swap(vT, vB);
    }
    // Rotated first, then scaled along the screen axes, then moved. Unturned (most screen sprites), the
    // sine and cosine are known: sin(+-0) is the angle itself, to the sign.
    const bool turned = r.angle != 0.0f;
    const float c = turned ? std::cos(r.angle) : 1.0f, s = turned ? std::sin(r.angle) : r.angle;
    const float corners[4][2] = {
        {-r.originX, -r.originY}, {w - r.originX, -r.originY}, {-r.originX, h - r.originY}, {w - r.originX, h - r.originY}};
    const float uv[4][2] = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
    for (int k = 0; k < 4; ++k) {
      const float px = corners[k][0], py = corners[k][1];
      // Scaling after rotation makes an uneven scale stretch along the screen axes instead of the
      // sprite's own. With scale (2, 1) and 90 degrees, the corner (10, 0) turns to (0, 10) and
      // stays there; the world version scales first and would reach (0, 20).
      v[k] = {NdxgScreenCorner((px * c - py * s) * r.scaleX + r.x + dx),
              NdxgScreenCorner((px * s + py * c) * r.scaleY + r.y + dy), 0.0f, 1.0f, diffuse, specular, uv[k][0],
              uv[k][1]};
    }
  };
  DrawQuads<ScreenVertex>(*this, mc_graphics->GetDevice(), mc_quads, records, count, write);
  mc_graphics->SetRenderStateCached(D3DRS_CULLMODE, static_cast<uint32_t>(previousCull));
  return true;
}
