#pragma once
// A real device with both sprite controllers, a camera and the test pictures, shared by the tests that draw
// sprites and read the frame back. Each suite opens the bench once.
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"

class SpriteDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bench = new GraphicsBench();
    ASSERT_TRUE(bench->Open());
    quadrants = LoadTestImage(bench->textures, 1, "QUADRANTS", {QuadrantImage(32, 32)});
    solid = LoadTestImage(bench->textures, 1, "SOLID", {SolidImage(32, 32, 0xFFFFFFFF)});
    halves = LoadTestImage(bench->textures, 1, "HALVES", {HalvesImage(32, 16)});
    quadrants8 = LoadTestImage(bench->textures, 1, "QUADRANTS8", {QuadrantImage(8, 8)});
    coded = LoadTestImage(bench->textures, 1, "CODED", {CodedImage(64, 64)});
    for (NdxgTexture* t : {quadrants, solid, halves, quadrants8, coded}) ASSERT_NE(t, nullptr);
  }
  static void TearDownTestSuite() {
    delete bench;
    bench = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(bench->graphics.GetDevice(), nullptr);
    ASSERT_TRUE(world.Initialize(&bench->graphics, &bench->textures));
    ASSERT_TRUE(screen.Initialize(&bench->graphics, &bench->textures));
    ASSERT_TRUE(camera.Initialize(&bench->graphics));
  }

  static NdxgS1Type Sprite(NdxgTexture* set, float x, float y) {
    NdxgS1Type s;
    s.Reset(3);
    s.imageSet = set;
    s.x = x;
    s.y = y;
    return s;
  }
  // Draws both controllers' group 3 and reads the picture back.
  void DrawFrame(uint32_t clear = kBlack) {
    ASSERT_TRUE(bench->Begin(clear));
    world.BeginDraw();
    world.RenderGroup(3);
    world.EndDraw();
    screen.BeginDraw();
    screen.RenderGroup(3);
    screen.EndDraw();
    ASSERT_TRUE(bench->EndAndRead());
  }
  void ExpectPixels(const char* what, std::initializer_list<std::tuple<int, int, uint32_t>> points) {
    for (const auto& p : points)
      EXPECT_TRUE(Near(bench->Pixel(std::get<0>(p), std::get<1>(p)), std::get<2>(p), 6))
          << what << " at (" << std::get<0>(p) << ", " << std::get<1>(p) << "): " << std::hex
          << bench->Pixel(std::get<0>(p), std::get<1>(p)) << " wanted " << std::get<2>(p);
  }
  // The sprite made in ctrl, drawn alone and read back, then deleted.
  template <class Id>
  void DrawAlone(NdxgSpriteCtrlBase<Id>& ctrl, const NdxgS1Type& s) {
    Id id;
    ctrl.CreateSprite(&id, s, nullptr);
    ASSERT_NE(static_cast<int32_t>(id), -1);
    DrawFrame();
    ctrl.DeleteSprite(&id);
  }

  inline static GraphicsBench* bench = nullptr;
  inline static NdxgTexture* quadrants = nullptr;
  inline static NdxgTexture* solid = nullptr;
  inline static NdxgTexture* halves = nullptr;
  inline static NdxgTexture* quadrants8 = nullptr;  // 4 x 4 texels of each colour, for sprites drawn large
  inline static NdxgTexture* coded = nullptr;       // every texel tells its column and row
  NdxgLSpriteCtrl world{800};
  NdxgTLSpriteCtrl screen{640};
  NdxgCamera_Ortho camera;
};
