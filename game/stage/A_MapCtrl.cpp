/*
 * Draws the stage map's chip layers and its background quad through Direct3D 9. Load reads the
 * grid, makes the quad stream and sizes a vertex array; DrawChipLayer builds a layer's quads in
 * that array, copies them into the stream and draws them from the offset the lock gave. The
 * background takes only the grid's size and scroll, and its vertices bypass the stream. Both draws
 * share one set of blend and sampler states and draw nothing when the device or the texture is
 * missing.
 */
#include "A_MapCtrl.h"

#include <d3dx9.h>

#include <cstring>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {
const DWORD kMapFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Null unless the graphics object and its device both exist, so callers test one pointer before
// using either.
NdxGraphics* stprvGraphics() {
  NdxGraphics* g = DirectXPac ? DirectXPac->GetGraphics() : nullptr;
  return g && g->GetDevice() ? g : nullptr;
}

IDirect3DTexture9* stprvTexture(const char* name) {
  NdxgTextureCtrl* textures = DirectXPac ? DirectXPac->GetTextureCtrl() : nullptr;
  NdxgTexture* set = textures ? textures->FindByName(name) : nullptr;
  return set ? set->GetTexture(0) : nullptr;
}

// Blending, stage and sampler states shared by the chips and the background: alpha blending, texture
// times diffuse, point sampling clamped at the edges.
void stprvSetDrawStates(NdxGraphics* g, IDirect3DTexture9* texture) {
  IDirect3DDevice9* device = g->GetDevice();
  device->SetTexture(0, texture);
  g->SetRenderStateCached(D3DRS_ALPHABLENDENABLE, TRUE);
  g->SetRenderStateCached(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g->SetRenderStateCached(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g->SetTextureStageStateCached(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  g->SetTextureStageStateCached(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  g->SetSamplerStateCached(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  g->SetSamplerStateCached(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  g->SetSamplerStateCached(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  g->SetSamplerStateCached(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}
}  // namespace

A_MapCtrl::A_MapCtrl() : mc_quads(sizeof(StageMapVertex), kMapFvf) {}

A_MapCtrl::~A_MapCtrl() { Release(); }

void A_MapCtrl::Release() {
  ClearGrid();
  mc_quads.Release();
  mc_vertices.clear();
}

// Releasing first makes a second Load start from nothing. The tests run left to right, so the
// stream is made only for a map that was read, and the failure path drops a grid already loaded
// when the stream fails.
bool A_MapCtrl::Load(const char* bankFile, int32_t entry, bool outsideIsSolid) {
  Release();
  NdxGraphics* g = stprvGraphics();
  if (!g || !LoadFromBank(bankFile, entry, outsideIsSolid) || !mc_quads.Initialize(g)) {
    Release();
    return false;
  }
  // Sized once for the largest layer; DrawChipLayer takes an empty array to mean that no map is
  // loaded.
  mc_vertices.resize(kStageMapVertices);
  InitStageMapVertices(mc_vertices.data(), kStageMapVertices);
  return true;
}

void A_MapCtrl::DrawChipLayer(int32_t layer, const char* textureName, bool drawEmpty) {
  NdxGraphics* g = stprvGraphics();
  IDirect3DTexture9* texture = stprvTexture(textureName);
  if (!g || !texture || mc_vertices.empty()) return;
  const int32_t quads = BuildChipLayer(mc_vertices.data(), layer, drawEmpty);
  uint32_t first = 0;
  // A layer with no visible quads takes no lock, and the null then ends the draw just as a failed
  // lock does.
  void* locked = quads > 0 ? mc_quads.Lock(static_cast<uint32_t>(quads), &first) : nullptr;
  if (!locked) return;
  // Each quad has four vertices, so 10 quads copy 40 vertices.
  std::memcpy(locked, mc_vertices.data(), static_cast<size_t>(quads) * 4 * sizeof(StageMapVertex));
  mc_quads.Unlock();
  if (!mc_quads.Bind()) return;
  IDirect3DDevice9* device = g->GetDevice();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  g->SetLVertexFormat(0, 1);
  stprvSetDrawStates(g, texture);
  mc_quads.Draw(first, static_cast<uint32_t>(quads));
}

void DrawStageBackground(const StageMapGrid& map) {
  NdxGraphics* g = stprvGraphics();
  IDirect3DTexture9* texture = stprvTexture("STG_MC_BG");
  if (!g || !texture) return;
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  IDirect3DDevice9* device = g->GetDevice();
  // Clears depth alone, to the far value 1.0; the colours stay, but anything drawn earlier no
  // longer hides what follows.
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  g->SetTLVertexFormat(1);
  StageBackgroundVertex quad[4];
  BuildStageBackground(quad, columns, rows, map.GetScroll());
  stprvSetDrawStates(g, texture);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(StageBackgroundVertex));
}
