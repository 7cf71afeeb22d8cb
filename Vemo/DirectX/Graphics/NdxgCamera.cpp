/*
 * Sets the view and projection of a 2D camera straight on the device, either the default view or
 * the current state's. Both read the viewport on each call, so a changed viewport size takes
 * effect the next time a view is applied.
 */
#include "DirectX/Graphics/NdxgCamera.h"

#include <d3dx9.h>

#include "DirectX/Graphics/NdxgPixelCentre.h"

namespace {
// An orthographic projection onto a viewport of w x h pixels, moved half a pixel up and left so that world
// pictures too sample texel centres (one pixel is 2 / w of clip space across, 2 / h up).
void SetOrthoProjection(IDirect3DDevice9* device, float viewW, float viewH, float w, float h) {
  D3DXMATRIX projection;
  D3DXMatrixOrthoLH(&projection, viewW, viewH, 1.0f, 1000.0f);
  // The shift is added in clip space, after scaling, and uses the viewport's size rather than the
  // zoomed view's, so it stays half a pixel at any zoom: 1 / 640 on a viewport 640 wide.
  projection._41 -= 2.0f * kNdxgPixelCentre / w;
  projection._42 += 2.0f * kNdxgPixelCentre / h;
  device->SetTransform(D3DTS_PROJECTION, &projection);
}
}  // namespace

void NdxgCamera_Ortho::prvOnInitialize(NdxGraphics* graphics) {
  // Zeros that survive the lookup make ApplyState return early instead of dividing by them.
  int32_t w = 0, h = 0;
  NdxGraphics::GetResolution(graphics->GetResolutionIndex(), &w, &h);
  mc_width = static_cast<float>(w);
  mc_height = static_cast<float>(h);
}

void NdxgCamera_Ortho::ApplyDefault() {
  if (!mc_device) return;
  D3DVIEWPORT9 vp;
  if (FAILED(mc_device->GetViewport(&vp))) return;
  const float cx = static_cast<float>(vp.Width >> 1), cy = static_cast<float>(vp.Height >> 1);
  const D3DXVECTOR3 eye(cx, cy, -100.0f), at(cx, cy, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  mc_device->SetTransform(D3DTS_VIEW, &view);
  const float w = static_cast<float>(vp.Width), h = static_cast<float>(vp.Height);
  SetOrthoProjection(mc_device, w, h, w, h);
}

void NdxgCamera_Ortho::ApplyState() {
  const NdxgCOFuncStateType* f = prvCurrentState();
  if (!mc_device || !f || mc_width <= 0.0f || mc_height <= 0.0f) return;
  const NdxgCOStateType& s = f->state;
  D3DVIEWPORT9 vp;
  if (FAILED(mc_device->GetViewport(&vp))) return;
  const float vw = static_cast<float>(vp.Width), vh = static_cast<float>(vp.Height);
  // State positions count in full-screen resolution units: with a resolution 640 wide and a
  // viewport of 1280, x = 320 becomes 640.
  const float ex = vw / mc_width * s.x, ey = vh / mc_height * s.y;
  D3DXMATRIX rotation;
  D3DXMatrixRotationZ(&rotation, static_cast<float>(static_cast<double>(s.angle) * 0.01745329238474369));
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f), turned;
  // The camera rolls by its up vector alone: 90 degrees turns (0, 1) into (-1, 0).
  D3DXVec3TransformNormal(&turned, &up, &rotation);
  const D3DXVECTOR3 eye(ex, ey, -100.0f), at(ex, ey, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &turned);
  mc_device->SetTransform(D3DTS_VIEW, &view);
  SetOrthoProjection(mc_device, vw * s.zoom, vh * s.zoom, vw, vh);
}
