// The camera's transforms as the device receives them, and when a state is applied again.
#include <gtest/gtest.h>

#include <cmath>

#include "DirectX/Graphics/NdxgCamera.h"
#include "GraphicsBench.h"

namespace {
// Where the device's view and projection put a world point, in pixels of the viewport counted from its
// first pixel's corner: Direct3D puts that pixel's centre at 0, so a picture whose corners are to land on
// pixel corners, each pixel sampling a texel's centre, must reach the device half a pixel up and left.
void Project(IDirect3DDevice9* d, float x, float y, float* px, float* py) {
  D3DMATRIX v, p;
  D3DVIEWPORT9 vp;
  d->GetTransform(D3DTS_VIEW, &v);
  d->GetTransform(D3DTS_PROJECTION, &p);
  d->GetViewport(&vp);
  const float vx = x * v._11 + y * v._21 + v._41, vy = x * v._12 + y * v._22 + v._42, vz = x * v._13 + y * v._23 + v._43;
  const float cx = vx * p._11 + vy * p._21 + vz * p._31 + p._41, cy = vx * p._12 + vy * p._22 + vz * p._32 + p._42;
  *px = (cx + 1.0f) * 0.5f * vp.Width + 0.5f;
  *py = (1.0f - cy) * 0.5f * vp.Height + 0.5f;
}

int applied = 0;
void Drift(IDirect3DDevice9*, NdxgCOStateType* s, void* user) {
  ++applied;
  s->x += *static_cast<float*>(user);
}
}  // namespace

TEST(NdxgCamera, StatesProjectWorldPoints) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  NdxgCamera_Ortho camera;
  ASSERT_TRUE(camera.Initialize(&bench.graphics));
  IDirect3DDevice9* d = bench.graphics.GetDevice();
  D3DMATRIX view, proj;
  d->GetTransform(D3DTS_VIEW, &view);
  d->GetTransform(D3DTS_PROJECTION, &proj);
  EXPECT_FLOAT_EQ(view._41, -320);  // looks at (320, 240) from z -100
  EXPECT_FLOAT_EQ(view._42, -240);
  EXPECT_FLOAT_EQ(view._43, 100);
  EXPECT_FLOAT_EQ(proj._11, 2.0f / 640);
  EXPECT_FLOAT_EQ(proj._22, 2.0f / 480);
  EXPECT_FLOAT_EQ(proj._33, 1.0f / 999);
  DWORD z = 1;
  d->GetRenderState(D3DRS_ZENABLE, &z);
  EXPECT_EQ(z, 0u);

  const struct {
    const char* name;
    NdxgCOStateType state;  // {x, y, zoom, angle}
    float wx, wy;           // world point
    float px, py;           // where it shows
  } cases[] = {
      {"DEFAULT_LIKE", {320, 240, 1, 0}, 100, 50, 100, 430},
      {"ZOOM2", {320, 240, 2, 0}, 100, 50, 210, 335},
      {"CENTRED", {1000, -500, 1, 0}, 1000, -500, 320, 240},
      {"MOVED", {1000, -500, 1, 0}, 1010, -490, 330, 230},
      {"QUARTER", {320, 240, 1, 90}, 330, 240, 320, 250},  // the world turned: +x now points down
      {"HALF_ZOOM", {0, 0, 0.5f, 0}, 10, 10, 340, 220},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(camera.AddState(3, c.name, c.state, nullptr, nullptr));
    ASSERT_TRUE(camera.SelectState(c.name));
    float px, py;
    Project(d, c.wx, c.wy, &px, &py);
    EXPECT_NEAR(px, c.px, 0.01f) << c.name;
    EXPECT_NEAR(py, c.py, 0.01f) << c.name;
  }
  // Without a name: the default view, while the named state stays current for FrameMove.
  EXPECT_FALSE(camera.SelectState(nullptr));
  EXPECT_EQ(camera.GetCurrentName(), "HALF_ZOOM");
  float px, py;
  Project(d, 100, 50, &px, &py);
  EXPECT_NEAR(px, 100, 0.01f);
  EXPECT_NEAR(py, 430, 0.01f);
}

TEST(NdxgCamera, StatePointsScaleWithTheViewport) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open(320, 240));  // resolution entry 640 x 480 on a half-size viewport
  NdxgCamera_Ortho camera;
  ASSERT_TRUE(camera.Initialize(&bench.graphics));
  ASSERT_TRUE(camera.AddState(3, "S", NdxgCOStateType{320, 240, 1, 0}, nullptr, nullptr));
  ASSERT_TRUE(camera.SelectState("S"));
  D3DMATRIX view;
  bench.graphics.GetDevice()->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._41, -160);  // the eye at (160, 120)
  EXPECT_FLOAT_EQ(view._42, -120);
}

TEST(NdxgCamera, FrameMoveReappliesOnlyChangedValues) {
  GraphicsBench bench;
  ASSERT_TRUE(bench.Open());
  NdxgCamera_Ortho camera;
  ASSERT_TRUE(camera.Initialize(&bench.graphics));
  IDirect3DDevice9* d = bench.graphics.GetDevice();
  float step = 0;
  ASSERT_TRUE(camera.AddState(3, "DRIFT", NdxgCOStateType{320, 240, 1, 0}, Drift, &step));
  ASSERT_TRUE(camera.AddState(3, "STILL", NdxgCOStateType{320, 240, 1, 0}, nullptr, nullptr));
  ASSERT_TRUE(camera.SelectState("DRIFT"));
  D3DMATRIX view;
  // A callback that leaves the values alone: applied once (they differ from the initial record), then not.
  const D3DMATRIX marker = {};
  for (int frame = 0; frame < 3; ++frame) {
    d->SetTransform(D3DTS_VIEW, &marker);
    camera.FrameMove();
    d->GetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(view._41 == -320.0f, frame == 0) << frame;
  }
  // New values are applied in the same frame.
  step = 10;
  camera.FrameMove();
  d->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._41, -330);
  EXPECT_EQ(applied, 4);
  // Removing another state leaves the view alone; removing the current one brings the default view.
  EXPECT_TRUE(camera.RemoveState("STILL"));
  EXPECT_FALSE(camera.RemoveState("STILL"));
  d->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._41, -330);
  EXPECT_TRUE(camera.RemoveState("DRIFT"));
  d->GetTransform(D3DTS_VIEW, &view);
  EXPECT_FLOAT_EQ(view._41, -320);
  camera.FrameMove();
  EXPECT_EQ(applied, 4);
}
