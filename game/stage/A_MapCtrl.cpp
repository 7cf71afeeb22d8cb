#include "A_MapCtrl.h"

#include <d3dx9.h>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"

namespace {
const DWORD kMapFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
const DWORD kBackgroundFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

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

A_MapCtrl::A_MapCtrl() : mc_vertexBuffer(nullptr), mc_indexBuffer(nullptr) {}

A_MapCtrl::~A_MapCtrl() { Release(); }

void A_MapCtrl::Release() {
  ClearGrid();
  if (mc_vertexBuffer) mc_vertexBuffer->Release();
  if (mc_indexBuffer) mc_indexBuffer->Release();
  mc_vertexBuffer = nullptr;
  mc_indexBuffer = nullptr;
}

bool A_MapCtrl::Load(const char* bankFile, int32_t entry, bool outsideIsSolid) {
  Release();
  NdxGraphics* g = stprvGraphics();
  if (!g || !LoadFromBank(bankFile, entry, outsideIsSolid) || !prvCreateBuffers(g->GetDevice())) {
    Release();
    return false;
  }
  return true;
}

bool A_MapCtrl::prvCreateBuffers(IDirect3DDevice9* device) {
  void* locked = nullptr;
  if (FAILED(device->CreateVertexBuffer(kStageMapVertices * sizeof(StageMapVertex), 0, kMapFvf, D3DPOOL_MANAGED,
                                        &mc_vertexBuffer, nullptr)) ||
      FAILED(mc_vertexBuffer->Lock(0, 0, &locked, D3DLOCK_DISCARD))) {
    return false;
  }
  InitStageMapVertices(static_cast<StageMapVertex*>(locked), kStageMapVertices);
  mc_vertexBuffer->Unlock();
  if (FAILED(device->CreateIndexBuffer(kStageMapIndices * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                       D3DPOOL_MANAGED, &mc_indexBuffer, nullptr)) ||
      FAILED(mc_indexBuffer->Lock(0, 0, &locked, D3DLOCK_DISCARD))) {
    return false;
  }
  FillStageMapIndices(static_cast<uint16_t*>(locked));
  mc_indexBuffer->Unlock();
  return true;
}

void A_MapCtrl::DrawChipLayer(int32_t layer, const char* textureName, bool drawEmpty) {
  NdxGraphics* g = stprvGraphics();
  IDirect3DTexture9* texture = stprvTexture(textureName);
  void* locked = nullptr;
  if (!g || !texture || !mc_vertexBuffer || FAILED(mc_vertexBuffer->Lock(0, 0, &locked, 0))) return;
  const int32_t quads = BuildChipLayer(static_cast<StageMapVertex*>(locked), layer, drawEmpty);
  mc_vertexBuffer->Unlock();
  if (quads == 0) return;
  IDirect3DDevice9* device = g->GetDevice();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  g->SetLVertexFormat(0, 1);
  stprvSetDrawStates(g, texture);
  device->SetStreamSource(0, mc_vertexBuffer, 0, sizeof(StageMapVertex));
  device->SetIndices(mc_indexBuffer);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(quads * 4), 0, UINT(quads * 2));
}

bool CreateStageBackgroundBuffer(IDirect3DVertexBuffer9** out) {
  *out = nullptr;
  NdxGraphics* g = stprvGraphics();
  return g && SUCCEEDED(g->GetDevice()->CreateVertexBuffer(4 * sizeof(StageBackgroundVertex), D3DUSAGE_WRITEONLY,
                                                           kBackgroundFvf, D3DPOOL_MANAGED, out, nullptr));
}

void DrawStageBackground(IDirect3DVertexBuffer9* buffer, const StageMapGrid& map) {
  NdxGraphics* g = stprvGraphics();
  IDirect3DTexture9* texture = stprvTexture("STG_MC_BG");
  if (!g || !buffer || !texture) return;
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  IDirect3DDevice9* device = g->GetDevice();
  device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  g->SetTLVertexFormat(1);
  void* locked = nullptr;
  if (FAILED(buffer->Lock(0, 0, &locked, 0))) return;
  BuildStageBackground(static_cast<StageBackgroundVertex*>(locked), columns, rows, map.GetScroll());
  buffer->Unlock();
  stprvSetDrawStates(g, texture);
  device->SetStreamSource(0, buffer, 0, sizeof(StageBackgroundVertex));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}
