#include "DirectX/Graphics/NdxgQuadStream.h"

NdxgQuadStream::NdxgQuadStream(uint32_t vertexSize, uint32_t fvf)
    : mc_graphics(nullptr), mc_vertices(nullptr), mc_indices(nullptr), mc_vertexSize(vertexSize), mc_fvf(fvf),
      mc_nextQuad(0) {}

bool NdxgQuadStream::Initialize(NdxGraphics* graphics) {
  Release();
  if (!graphics || !graphics->GetDevice()) return false;
  mc_graphics = graphics;
  // Quad k is the strip k0 k1 k2 k3: its two triangles are (k0, k1, k2) and (k2, k1, k3).
  uint16_t* index = nullptr;
  if (FAILED(graphics->GetDevice()->CreateIndexBuffer(kQuads * 6 * sizeof(uint16_t), D3DUSAGE_WRITEONLY,
                                                      D3DFMT_INDEX16, D3DPOOL_MANAGED, &mc_indices, nullptr)) ||
      FAILED(mc_indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0))) {
    Release();
    return false;
  }
  for (uint32_t k = 0; k < kQuads; ++k) {
    const uint16_t v = static_cast<uint16_t>(k * 4);
    const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3)};
    for (uint16_t i : quad) *index++ = i;
  }
  mc_indices->Unlock();
  if (!prvCreateVertices()) {
    Release();
    return false;
  }
  graphics->AddDeviceResource(this);
  return true;
}

void NdxgQuadStream::Release() {
  if (mc_graphics) mc_graphics->RemoveDeviceResource(this);
  OnLostDevice();
  if (mc_indices) mc_indices->Release();
  mc_indices = nullptr;
  mc_graphics = nullptr;
}

bool NdxgQuadStream::prvCreateVertices() {
  mc_nextQuad = 0;
  if (FAILED(mc_graphics->GetDevice()->CreateVertexBuffer(kQuads * 4 * mc_vertexSize,
                                                          D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, mc_fvf,
                                                          D3DPOOL_DEFAULT, &mc_vertices, nullptr))) {
    mc_vertices = nullptr;
    return false;
  }
  // The first lock of a new buffer waits until the device has made it, behind everything queued before:
  // taken now, while little is, it spares the first draw that wait (at the start, the pictures' uploads).
  void* data = nullptr;
  if (SUCCEEDED(mc_vertices->Lock(0, 0, &data, D3DLOCK_DISCARD))) mc_vertices->Unlock();
  return true;
}

void NdxgQuadStream::OnLostDevice() {
  if (mc_vertices) mc_vertices->Release();
  mc_vertices = nullptr;
}

bool NdxgQuadStream::OnResetDevice() {
  OnLostDevice();
  return mc_graphics && prvCreateVertices();
}

void* NdxgQuadStream::Lock(uint32_t quads, uint32_t* firstVertex) {
  if (!mc_vertices || quads == 0 || quads > kQuads) return nullptr;
  DWORD flags = D3DLOCK_NOOVERWRITE;
  if (mc_nextQuad + quads > kQuads) {
    mc_nextQuad = 0;
    flags = D3DLOCK_DISCARD;
  }
  void* data = nullptr;
  const UINT quadBytes = 4 * mc_vertexSize;
  if (FAILED(mc_vertices->Lock(mc_nextQuad * quadBytes, quads * quadBytes, &data, flags))) return nullptr;
  *firstVertex = mc_nextQuad * 4;
  mc_nextQuad += quads;
  return data;
}

void NdxgQuadStream::Unlock() {
  if (mc_vertices) mc_vertices->Unlock();
}

bool NdxgQuadStream::Bind() {
  if (!mc_vertices) return false;
  IDirect3DDevice9* device = mc_graphics->GetDevice();
  device->SetStreamSource(0, mc_vertices, 0, mc_vertexSize);
  device->SetIndices(mc_indices);
  return true;
}

void NdxgQuadStream::Draw(uint32_t firstVertex, uint32_t quads) {
  mc_graphics->GetDevice()->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<INT>(firstVertex), 0, quads * 4, 0,
                                                 quads * 2);
}

void NdxgQuadStream::OnGraphicsReleased() {
  // The graphics object has already dropped this stream from its list.
  mc_graphics = nullptr;
  Release();
}
