// World and screen sprites drawn on a real device, checked in the pixels read back from the back buffer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MapAnimEncode.h"
#include "SpriteDrawFixture.h"

TEST_F(SpriteDraw, ScreenSpritePlacementFlipsRotationAndScale) {
  struct Case {
    const char* what;
    void (*setup)(NdxgS1Type&);
    std::initializer_list<std::tuple<int, int, uint32_t>> points;
  };
  const Case cases[] = {
      {"plain: quadrants in place, nothing outside",
       [](NdxgS1Type&) {},
       {{108, 108, kRed}, {124, 108, kGreen}, {108, 124, kBlue}, {124, 124, kWhite}, {98, 108, kBlack},
        {134, 124, kBlack}}},
      {"flipX mirrors the picture and moves it a pixel left",
       [](NdxgS1Type& s) { s.flipX = 1; },
       {{108, 108, kGreen}, {124, 108, kRed}, {108, 124, kWhite}, {124, 124, kBlue}, {99, 110, kGreen},
        {131, 110, kBlack}}},
      {"flipY mirrors vertically and moves it a pixel up",
       [](NdxgS1Type& s) { s.flipY = 1; },
       {{108, 108, kBlue}, {124, 108, kWhite}, {108, 124, kRed}, {124, 124, kGreen}, {110, 99, kBlue},
        {110, 131, kBlack}}},
      {"a quarter turn is clockwise on screen",
       [](NdxgS1Type& s) { s.angle = 1.5707964f; },
       {{92, 108, kRed}, {92, 124, kGreen}, {76, 108, kBlue}, {76, 124, kWhite}, {108, 108, kBlack}}},
      {"scale (2, 1) doubles the width only",
       [](NdxgS1Type& s) {
         s.scaleX = 2;
         s.scaleY = 1;
       },
       {{116, 108, kRed}, {148, 108, kGreen}, {116, 124, kBlue}, {148, 124, kWhite}, {165, 108, kBlack}}},
      {"rotated, then scaled along the screen: (10, 0) turns to (0, 10) and stays there",
       [](NdxgS1Type& s) {
         s.angle = 1.5707964f;
         s.scaleX = 2;
       },
       // The 32-wide picture turned upright spans x 100 - 64 .. 100 and y 100 .. 132.
       {{84, 108, kRed}, {84, 124, kGreen}, {52, 108, kBlue}, {52, 124, kWhite}, {30, 108, kBlack}}},
  };
  for (const Case& c : cases) {
    NdxgS1Type s = Sprite(quadrants, 100, 100);
    s.renderState.filter = 2;  // point sampling keeps the quadrant colours exact
    c.setup(s);
    NTLSPRITEID id;
    screen.CreateSprite(&id, s, nullptr);
    ASSERT_NE(static_cast<int32_t>(id), -1);
    DrawFrame();
    ExpectPixels(c.what, c.points);
    screen.DeleteSprite(&id);
  }
}

TEST_F(SpriteDraw, ColourAndAlphaBlendShowInThePixels) {
  const struct {
    const char* what;
    float color[4];
    uint32_t clear;
    uint32_t want;
  } cases[] = {
      {"diffuse colour modulates the texture", {1, 0, 0, 1}, kBlack, kRed},
      {"half alpha over black", {1, 1, 1, 0.5f}, kBlack, 0x808080},
      {"half alpha over blue", {1, 1, 1, 0.5f}, kBlue, 0x8080FF},
      {"quarter alpha of green over red", {0, 1, 0, 0.25f}, kRed, 0xBF4000},
  };
  for (const auto& c : cases) {
    NdxgS1Type s = Sprite(solid, 200, 200);
    std::copy(c.color, c.color + 4, s.color);
    NTLSPRITEID id;
    screen.CreateSprite(&id, s, nullptr);
    DrawFrame(c.clear);
    ExpectPixels(c.what, {{216, 216, c.want}, {190, 190, c.clear}});
    screen.DeleteSprite(&id);
  }
}

TEST_F(SpriteDraw, LargerPrioritiesAreDrawnFirst) {
  // Three overlapping sprites with priorities 2, 0 and 1: the one with 0 ends on top, 1 above 2.
  const struct {
    float priority;
    float color[4];
    float x;
  } sprites[] = {{2, {1, 0, 0, 1}, 100}, {0, {0, 1, 0, 1}, 120}, {1, {0, 0, 1, 1}, 110}};
  for (const auto& d : sprites) {
    NdxgS1Type s = Sprite(solid, d.x, 100);
    s.priority = d.priority;
    std::copy(d.color, d.color + 4, s.color);
    NTLSPRITEID id;
    screen.CreateSprite(&id, s, nullptr);
  }
  DrawFrame();
  ExpectPixels("priority order", {{105, 110, kRed}, {115, 110, kBlue}, {125, 110, kGreen}, {150, 110, kGreen}});
}

// Neighbours in the draw order with one texture share a draw only when their states agree: of two such
// neighbours that differ in one state, each shows its own, whichever is drawn first. The 8 x 8 quadrant
// picture is drawn 64 pixels square over grey, at scale 8, or at scale 4 from a source twice its size (past
// its right and bottom edges). Pixels are read where a pixel that samples its texel's corner and one that
// samples its centre see the same: off the texel edges, and a linear blend within 16 of both.
TEST_F(SpriteDraw, NeighboursOfOneTextureKeepTheirOwnStates) {
  const uint32_t kGrey = 0x404040;
  struct Look {
    uint32_t srcBlend, destBlend, filter, addressU, addressV;
    std::vector<std::tuple<int, int, uint32_t>> points;  // from the sprite's top-left corner
  };
  const uint32_t kAlpha[2] = {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, kAdd[2] = {D3DBLEND_ONE, D3DBLEND_ONE};
  const uint32_t kWrap = D3DTADDRESS_WRAP, kClamp = D3DTADDRESS_CLAMP;
  const struct {
    const char* what;
    bool sourceTwice;
    Look a, b;
  } cases[] = {
      {"alpha blending, additive blending", false,
       {kAlpha[0], kAlpha[1], 2, kClamp, kClamp, {{16, 16, kRed}, {16, 48, kBlue}}},
       {kAdd[0], kAdd[1], 2, kClamp, kClamp, {{16, 16, 0xFF4040}, {16, 48, 0x4040FF}}}},
      // Linear: 2 and 1 pixels from the red | green edge a quarter to three eighths of the other colour.
      {"point filtering, linear filtering", false,
       {kAlpha[0], kAlpha[1], 2, kClamp, kClamp, {{30, 16, kRed}, {33, 16, kGreen}}},
       {kAlpha[0], kAlpha[1], 1, kClamp, kClamp, {{30, 16, 0xB74800}, {33, 16, 0x58A700}}}},
      // Wrap repeats the picture past its edge; clamp stretches its last column or row.
      {"u wrapped, u clamped", true,
       {kAlpha[0], kAlpha[1], 2, kWrap, kClamp, {{42, 10, kRed}, {42, 42, kBlue}}},
       {kAlpha[0], kAlpha[1], 2, kClamp, kClamp, {{42, 10, kGreen}, {42, 42, kWhite}}}},
      {"v wrapped, v clamped", true,
       {kAlpha[0], kAlpha[1], 2, kClamp, kWrap, {{10, 42, kRed}, {42, 42, kGreen}}},
       {kAlpha[0], kAlpha[1], 2, kClamp, kClamp, {{10, 42, kBlue}, {42, 42, kWhite}}}},
  };
  for (const auto& c : cases) {
    for (const bool swapped : {false, true}) {
      const Look* looks[2] = {swapped ? &c.b : &c.a, swapped ? &c.a : &c.b};
      NTLSPRITEID ids[2];
      for (int i = 0; i < 2; ++i) {
        NdxgS1Type s = Sprite(quadrants8, 100.0f + 200 * i, 100);
        s.priority = static_cast<float>(1 - i);  // the first look is drawn first
        s.renderState.srcBlend = looks[i]->srcBlend;
        s.renderState.destBlend = looks[i]->destBlend;
        s.renderState.filter = looks[i]->filter;
        s.renderState.addressU = looks[i]->addressU;
        s.renderState.addressV = looks[i]->addressV;
        s.scaleX = s.scaleY = c.sourceTwice ? 4.0f : 8.0f;
        if (c.sourceTwice) s.sourceRect = RECT{0, 0, 16, 16};
        screen.CreateSprite(&ids[i], s, nullptr);
        ASSERT_NE(static_cast<int32_t>(ids[i]), -1);
      }
      DrawFrame(kGrey);
      for (int i = 0; i < 2; ++i)
        for (const auto& [dx, dy, want] : looks[i]->points) {
          const uint32_t got = bench->Pixel(100 + 200 * i + dx, 100 + dy);
          EXPECT_TRUE(Near(got, want, 16))
              << c.what << (swapped ? ", the second drawn first" : "") << ": sprite " << i + 1 << " at (" << dx
              << ", " << dy << ") " << std::hex << got << " wanted " << want;
        }
      for (NTLSPRITEID& id : ids) screen.DeleteSprite(&id);
    }
  }
}

TEST_F(SpriteDraw, HiddenTransparentFilteredAndFramelessSpritesAreSkipped) {
  static int offered = 0;
  offered = 0;
  screen.drawFilter = [](NdxgSBaseType* const* r) {
    ++offered;
    return (*r)->x != 300.0f;  // drops only the sprite at x 300
  };
  NdxgS1Type hidden = Sprite(solid, 100, 100);
  hidden.visible = 0;
  NdxgS1Type clear = Sprite(solid, 200, 100);
  clear.color[3] = 0;
  NdxgS1Type filtered = Sprite(solid, 300, 100);
  NdxgS1Type noFrame = Sprite(solid, 400, 100);
  noFrame.frame = 1;
  noFrame.sourceRect = RECT{0, 0, 32, 32};
  NdxgS1Type shown = Sprite(solid, 500, 100);
  NdxgS1Type otherGroup = Sprite(solid, 500, 200);
  otherGroup.group = 4;
  NTLSPRITEID id;
  for (const NdxgS1Type* s : {&hidden, &clear, &filtered, &noFrame, &shown, &otherGroup}) screen.CreateSprite(&id, *s, nullptr);
  DrawFrame();
  screen.drawFilter = nullptr;
  EXPECT_EQ(offered, 3);  // neither the hidden nor the transparent sprite nor the other group is offered
  ExpectPixels("only the plain sprite shows",
               {{110, 110, kBlack}, {210, 110, kBlack}, {310, 110, kBlack}, {410, 110, kBlack}, {510, 110, kWhite},
                {510, 210, kBlack}});
}

TEST_F(SpriteDraw, WorldSpritesLandWhereTheDefaultViewPutsThem) {
  // World (100, 50) with a 32 x 16 picture covers x 100..132 and y 50..66, y upward: pixel rows 414..430,
  // the picture's bottom row (blue) at world y 50.
  NdxgS1Type s = Sprite(halves, 100, 50);
  NLSPRITEID id;
  world.CreateSprite(&id, s, nullptr);
  DrawFrame();
  RECT red, blue;
  ASSERT_TRUE(bench->FindColor(&red, kRed));
  ASSERT_TRUE(bench->FindColor(&blue, kBlue));
  EXPECT_EQ(red.left, 100);
  EXPECT_EQ(red.right, 131);
  EXPECT_EQ(red.top, 414);
  EXPECT_EQ(blue.bottom, 429);
  // Without a half-texel offset the row between the halves samples on a texel edge: either side is right.
  EXPECT_NEAR(red.bottom, 421, 1);
  EXPECT_NEAR(blue.top, 422, 1);

  // flipX moves the quad one unit left; flipY one unit up and turns the picture over.
  world.SetFlipX(id, true);
  world.SetFlipY(id, true);
  DrawFrame();
  ASSERT_TRUE(bench->FindColor(&red, kRed));
  ASSERT_TRUE(bench->FindColor(&blue, kBlue));
  EXPECT_EQ(red.left, 99);
  EXPECT_EQ(red.right, 130);
  EXPECT_EQ(blue.top, 413);
  EXPECT_EQ(red.bottom, 428);
  EXPECT_LT(blue.bottom, red.top + 2);

  // A quarter turn about the pivot is counter-clockwise on screen (y up): the picture now spans world
  // x 84..100 and y 50..82.
  world.SetFlipX(id, false);
  world.SetFlipY(id, false);
  world.SetAngle(id, 1.5707964f);
  DrawFrame();
  RECT all;
  ASSERT_TRUE(bench->FindColor(&red, kRed));
  ASSERT_TRUE(bench->FindColor(&blue, kBlue));
  all = RECT{std::min(red.left, blue.left), std::min(red.top, blue.top), std::max(red.right, blue.right),
             std::max(red.bottom, blue.bottom)};
  EXPECT_NEAR(all.left, 84, 1);
  EXPECT_NEAR(all.right, 99, 1);
  EXPECT_NEAR(all.top, 480 - 82, 1);
  EXPECT_NEAR(all.bottom, 480 - 51, 1);
  EXPECT_LT(red.right, blue.left);  // the top (red) half now lies to the left
}

TEST_F(SpriteDraw, ScreenSpritesCoverWorldSprites) {
  NdxgS1Type w = Sprite(solid, 100, 380);  // pixel rows 68..100
  w.color[0] = 0;
  w.color[1] = 0;  // blue
  NLSPRITEID wid;
  world.CreateSprite(&wid, w, nullptr);
  NdxgS1Type s = Sprite(solid, 116, 84);
  s.priority = 100;  // even the largest screen priority covers every world sprite
  s.color[2] = 0;    // yellow
  NTLSPRITEID sid;
  screen.CreateSprite(&sid, s, nullptr);
  DrawFrame();
  ExpectPixels("screen over world", {{108, 76, kBlue}, {124, 92, 0xFFFF00}});
}

TEST_F(SpriteDraw, CameraStatesSwitchPerScene) {
  NdxgS1Type s = Sprite(solid, 160, 120);
  NLSPRITEID id;
  world.CreateSprite(&id, s, nullptr);
  const NdxgCOStateType same = {320, 240, 1, 0}, zoomed = {320, 240, 2, 0}, moved = {160, 120, 1, 0};
  ASSERT_TRUE(camera.AddState(3, "TITLE", same, nullptr, nullptr));
  ASSERT_TRUE(camera.AddState(3, "TITLE_ZOOM", zoomed, nullptr, nullptr));
  ASSERT_TRUE(camera.AddState(4, "MAP", moved, nullptr, nullptr));
  EXPECT_FALSE(camera.AddState(4, "MAP", same, nullptr, nullptr));
  const struct {
    const char* select;
    bool selected;
    RECT box;  // where the 32 x 32 sprite at world (160, 120) shows
  } cases[] = {
      {"TITLE", true, {160, 328, 191, 359}},       // as the default view
      {"TITLE_ZOOM", true, {240, 284, 255, 299}},  // half size about the centre
      {"MAP", true, {320, 208, 351, 239}},         // its point at the centre of the screen
      {"NOPE", false, {320, 208, 351, 239}},       // unknown: the default view, but MAP stays current
  };
  for (const auto& c : cases) {
    EXPECT_EQ(camera.SelectState(c.select), c.selected) << c.select;
    if (!c.selected) {
      EXPECT_EQ(camera.GetCurrentName(), "MAP");
      camera.FrameMove();
    }
    DrawFrame();
    RECT box;
    ASSERT_TRUE(bench->FindColor(&box, kWhite)) << c.select;
    const RECT want = c.selected ? c.box : RECT{160, 328, 191, 359};
    EXPECT_NEAR(box.left, want.left, 1) << c.select;
    EXPECT_NEAR(box.top, want.top, 1) << c.select;
    EXPECT_NEAR(box.right, want.right, 1) << c.select;
    EXPECT_NEAR(box.bottom, want.bottom, 1) << c.select;
  }
  // The scene of group 4 ends while its state is current: the default view comes back.
  camera.SelectState("MAP");
  camera.RemoveGroup(4);
  EXPECT_EQ(camera.GetCurrentName(), "");
  DrawFrame();
  RECT box;
  ASSERT_TRUE(bench->FindColor(&box, kWhite));
  EXPECT_EQ(box.left, 160);
  EXPECT_EQ(box.top, 328);
  EXPECT_FALSE(camera.SelectState("MAP"));
  EXPECT_TRUE(camera.SelectState("TITLE"));
}

TEST_F(SpriteDraw, ImageSetsRemovedByGroupStayDrawableThroughTheirFrame) {
  NdxgTextureCtrl& bank = bench->textures;
  const TestImage a = SolidImage(16, 16, 0xFFFF0000), b = SolidImage(16, 16, 0xFF00FF00), c = SolidImage(16, 16, 0xFF0000FF);
  ASSERT_NE(LoadTestImage(bank, 3, "A", {a}), nullptr);
  ASSERT_NE(LoadTestImage(bank, 3, "C", {c}), nullptr);
  ASSERT_NE(LoadTestImage(bank, 4, "B", {b}), nullptr);
  EXPECT_EQ(LoadTestImage(bank, 4, "A", {b}), nullptr);  // the first set under a name stays
  NdxgTexture* setA = bank.FindByName("A");
  ASSERT_NE(setA, nullptr);
  IDirect3DTexture9* texA = setA->GetTexture(0);
  IDirect3DTexture9* texC = bank.FindByName("C")->GetTexture(0);
  texA->AddRef();
  texC->AddRef();
  NTLSPRITEID id;
  screen.CreateSprite(&id, Sprite(setA, 10, 10), nullptr);

  bank.RemoveGroup(3);
  EXPECT_EQ(bank.FindByName("A"), nullptr);
  EXPECT_EQ(bank.FindByName("C"), nullptr);
  EXPECT_NE(bank.FindByName("B"), nullptr);
  EXPECT_TRUE(bank.Remove("A"));  // no longer loaded
  EXPECT_FALSE(bank.Remove(nullptr));
  // The frame of the removal still draws the removed set.
  DrawFrame();
  ExpectPixels("removed set still drawn", {{15, 15, kRed}});
  EXPECT_EQ(bank.GetPendingCount(), 2u);

  // One set is freed per frame, oldest first ("A" and "C" in map order).
  bank.FrameMove();
  EXPECT_EQ(bank.GetPendingCount(), 1u);
  EXPECT_EQ(texA->Release(), 0u);  // the bank let go of it
  EXPECT_GT(texC->Release(), 0u);  // not yet
  bank.FrameMove();
  EXPECT_EQ(bank.GetPendingCount(), 0u);
  screen.DeleteSprite(&id);
  bank.Remove("B");
  bank.FrameMove();
}

TEST_F(SpriteDraw, AnimatedSpritesShowTheFramesTheBankNames) {
  // Three frames of one image set, and a bank whose cell i shows frame i for one tick each.
  NdxgTexture* frames = LoadTestImage(bench->textures, 3, "FRAMES",
                                      {SolidImage(32, 32, 0xFFFF0000), SolidImage(32, 32, 0xFF00FF00), SolidImage(32, 32, 0xFF0000FF)});
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->GetFrameCount(), 3);
  NaniImage image;
  image.version = 2;
  image.width = image.height = 32;
  image.cells.resize(3);
  image.animations = {{false, {{0, 1}, {1, 1}, {2, 1}}}, {true, {{0, 1}, {1, 1}, {2, 1}}}};
  const std::vector<uint8_t> data = EncodeNani(image);
  NAniCtrl banks;
  ASSERT_TRUE(banks.Initialize());
  ASSERT_TRUE(banks.Load(3, "ANIM", data.data(), static_cast<uint32_t>(data.size())));
  NAniPlayerCtrl player;
  ASSERT_TRUE(player.Initialize(3, &banks, "ANIM"));
  const struct {
    int32_t animation;
    uint32_t colours[4];  // after each update
  } cases[] = {{0, {kGreen, kBlue, kBlue, kBlue}}, {1, {kGreen, kBlue, kRed, kGreen}}};
  for (const auto& c : cases) {
    NTLSPRITEID id;
    screen.CreateSprite(&id, Sprite(frames, 300, 300), &player);
    ASSERT_TRUE(screen.PlayAnimation(id, c.animation, true, false));
    for (uint32_t want : c.colours) {
      screen.UpdateGroupAnimations(3);
      DrawFrame();
      ExpectPixels("animated frame", {{316, 316, want}});
    }
    EXPECT_EQ(screen.IsAnimationFinished(id), c.animation == 0);
    screen.DeleteSprite(&id);
  }
  bench->textures.Remove("FRAMES");
}

// The sprite quads stream through a dynamic buffer of the default pool: it is given up before each reset and
// made again after it, also when a reset fails first; frames that wrap the buffer draw the same picture.
TEST_F(SpriteDraw, SpriteBuffersSurviveResetsAndWraps) {
  const auto picture = [] {
    std::vector<uint32_t> p;
    for (int32_t y = 0; y < bench->Height(); ++y)
      for (int32_t x = 0; x < bench->Width(); ++x) p.push_back(bench->Pixel(x, y));
    return p;
  };
  // 800 world and 640 screen sprites a frame, alternating pictures and colours, in rows across the screen.
  std::vector<NLSPRITEID> worldIds(800);
  std::vector<NTLSPRITEID> screenIds(640);
  for (int32_t i = 0; i < 800; ++i) {
    NdxgS1Type s = Sprite(i % 3 ? solid : quadrants, static_cast<float>(i % 40 * 16), static_cast<float>(i / 40 * 12));
    s.color[i % 3] = 0.5f;
    s.priority = static_cast<float>(i % 7);
    world.CreateSprite(&worldIds[static_cast<size_t>(i)], s, nullptr);
  }
  for (int32_t i = 0; i < 640; ++i) {
    NdxgS1Type s = Sprite(i % 2 ? halves : quadrants, static_cast<float>(i % 32 * 20), 250.0f + i / 32 * 11);
    s.angle = static_cast<float>(i % 5) * 0.3f;
    world.SetAngle(worldIds[static_cast<size_t>(i)], static_cast<float>(i % 4) * 0.2f);
    screen.CreateSprite(&screenIds[static_cast<size_t>(i)], s, nullptr);
  }
  DrawFrame();
  const std::vector<uint32_t> first = picture();
  for (int frame = 0; frame < 3; ++frame) {  // 1,440 quads a frame: the third frame wraps the buffer
    DrawFrame();
    EXPECT_TRUE(picture() == first) << "frame " << frame;
  }

  ASSERT_TRUE(bench->graphics.SetupDevice(true));
  DrawFrame();
  EXPECT_TRUE(picture() == first) << "after a reset";

  // A default-pool resource the owner still holds makes the reset fail; nothing is drawn meanwhile, and
  // once it is released the next set-up brings the buffers back.
  IDirect3DTexture9* held = nullptr;
  ASSERT_TRUE(SUCCEEDED(bench->graphics.GetDevice()->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                                   D3DPOOL_DEFAULT, &held, nullptr)));
  EXPECT_FALSE(bench->graphics.SetupDevice(true));
  EXPECT_FALSE(bench->Begin());
  world.BeginDraw();
  EXPECT_TRUE(world.RenderGroup(3));
  world.EndDraw();
  held->Release();
  ASSERT_TRUE(bench->graphics.SetupDevice(true));
  ASSERT_TRUE(camera.Initialize(&bench->graphics));  // the failed reset took the view with it
  DrawFrame();
  EXPECT_TRUE(picture() == first) << "after a failed reset and a good one";
}
