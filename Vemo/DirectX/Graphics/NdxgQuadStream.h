#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "DirectX/Graphics/NdxGraphics.h"

// The sprite controllers' vertex stream: a dynamic buffer of many quads (four vertices each, a strip's
// order) filled front to back without overwriting what earlier draws still use, and discarded only when it
// wraps, so that a lock never waits for the device; with an index buffer that draws any run of its quads
// as one triangle list of the same triangles. The dynamic buffer lives in the default pool: it is
// released before a device reset and made again after it.
class NdxgQuadStream : public NdxgDeviceResource {
 public:
  static const uint32_t kQuads = 2048;

  NdxgQuadStream(uint32_t vertexSize, uint32_t fvf);
  NdxgQuadStream(const NdxgQuadStream&) = delete;
  NdxgQuadStream& operator=(const NdxgQuadStream&) = delete;
  virtual ~NdxgQuadStream() { Release(); }

  bool Initialize(NdxGraphics* graphics);
  void Release();
  // Room for quads quads (1 to kQuads) after the last ones written: their vertices, and the first one's
  // index in *firstVertex; null when the buffer is missing or cannot be locked.
  void* Lock(uint32_t quads, uint32_t* firstVertex);
  void Unlock();
  // Binds the stream and the indices; false without a buffer (between a lost device and its reset).
  bool Bind();
  // Draws quads quads starting at firstVertex as one call.
  void Draw(uint32_t firstVertex, uint32_t quads);

  void OnLostDevice() override;
  bool OnResetDevice() override;
  void OnGraphicsReleased() override;

 private:
  bool prvCreateVertices();

  NdxGraphics* mc_graphics;
  IDirect3DVertexBuffer9* mc_vertices;
  IDirect3DIndexBuffer9* mc_indices;
  uint32_t mc_vertexSize;
  uint32_t mc_fvf;
  uint32_t mc_nextQuad;
};
