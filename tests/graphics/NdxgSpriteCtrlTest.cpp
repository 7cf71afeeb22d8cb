// The sprite controller core: ids, deferred freeing, properties, caller data, animations and hit quads.
#include <gtest/gtest.h>

#include "AniBankFixture.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GraphicsBench.h"
#include "ImageEncode.h"

namespace {
// One device and one 64 x 32 white image set serve the whole suite, while every test gets a fresh
// four-slot controller and animation bank. Sprites and players default to group 3, so
// UpdateGroupAnimations(3) steps what Create and Player make without further set-up. The device is
// shared, so a test that loads image sets into its bank must remove them and run FrameMove until
// none is pending, or later pending counts go wrong.
class SpriteCtrl : public ::testing::Test {
 protected:
  // The device must be open before the image can become a texture. The set goes into group 1,
  // apart from the groups 7, 8 and 9 that tests below remove.
  static void SetUpTestSuite() {
    bench = new GraphicsBench();
    ASSERT_TRUE(bench->Open());
    set = LoadTestImage(bench->textures, 1, "SET", {SolidImage(64, 32, 0xFFFFFFFF)});
    ASSERT_NE(set, nullptr);
  }
  // Runs after the last fixture object is destroyed, so no controller member outlives the device
  // it draws with.
  static void TearDownTestSuite() {
    delete bench;
  }
  // The bank holds two animations: 0 loops over cells 0, 1 and 2 for two ticks each, and 1 shows
  // cell 2 for one tick and ends.
  void SetUp() override {
    ASSERT_TRUE(ctrl.Initialize(&bench->graphics, &bench->textures));
    ASSERT_TRUE(banks.Initialize());
    ASSERT_TRUE(LoadTestBank(banks, "BANK", 3, {{{{0, 2}, {1, 2}, {2, 2}}, true}, {{{2, 1}}, false}}));
  }
  // The source rectangle is left empty, so CreateSprite fills in the texture's full 64 x 32.
  static NdxgS1Type Source(int32_t group = 3) {
    NdxgS1Type s;
    s.Reset(group);
    s.imageSet = set;
    return s;
  }
  // CreateSprite returns the address it was given even when the table is full, so failure shows
  // only in the id, which is then -1.
  int32_t Create(const NAniPlayerCtrl* player = nullptr, int32_t group = 3) {
    NTLSPRITEID id;
    EXPECT_EQ(ctrl.CreateSprite(&id, Source(group), player), &id);
    return id;
  }
  // The group given here belongs to the player and decides which UpdateGroupAnimations call steps
  // it.
  NAniPlayerCtrl Player(int32_t group = 3) {
    NAniPlayerCtrl p;
    EXPECT_TRUE(p.Initialize(group, &banks, "BANK"));
    return p;
  }

  static GraphicsBench* bench;
  static NdxgTexture* set;
  // Four slots make 0 to 3 the valid ids; the tests for a full table and for ids outside it count
  // on this size.
  NdxgTLSpriteCtrl ctrl{4};
  NAniCtrl banks;
};
GraphicsBench* SpriteCtrl::bench = nullptr;
NdxgTexture* SpriteCtrl::set = nullptr;
}  // namespace

// Free ids behave as a stack: the id freed last is handed out first, and untouched ids follow in
// rising order.
TEST_F(SpriteCtrl, IdsComeBackLastFreedFirst) {
  EXPECT_EQ(Create(), 0);
  EXPECT_EQ(Create(), 1);
  EXPECT_EQ(Create(), 2);
  // Handles can be built from plain numbers. Slot 3 is still empty here; it is filled before this
  // handle is used.
  NTLSPRITEID one(1), three(3);
  ctrl.DeleteSprite(&one);
  EXPECT_EQ(static_cast<int32_t>(one), -1);
  EXPECT_EQ(Create(), 1);
  EXPECT_EQ(Create(), 3);
  EXPECT_EQ(Create(), -1);  // full
  // Freed in the order 3, 0, so the next two sprites get 0 and then 3.
  ctrl.DeleteSprite(&three);
  NTLSPRITEID zero(0);
  ctrl.DeleteSprite(&zero);
  EXPECT_EQ(Create(), 0);
  EXPECT_EQ(Create(), 3);
  // After all four slots are emptied, ids start from 0 again, whatever order they were freed in
  // before.
  ctrl.DeleteAll();
  EXPECT_EQ(Create(), 0);
  EXPECT_EQ(Create(), 1);
  EXPECT_EQ(Create(), 2);
}

TEST_F(SpriteCtrl, BadIdsChangeNothing) {
  Create();
  // -1 and 4 lie just outside the range 0 to 3. Such a handle keeps its value, unlike one that
  // names an empty slot.
  for (int32_t outside : {-1, 4, 100}) {
    NTLSPRITEID id(outside);
    ctrl.DeleteSprite(&id);
    EXPECT_EQ(static_cast<int32_t>(id), outside);
  }
  // Slot 2 is in range but was never filled. The handle is reset, yet the id must not go back on
  // the free list, where it would stand twice and be given to two sprites.
  NTLSPRITEID empty(2);
  ctrl.DeleteSprite(&empty);
  EXPECT_EQ(static_cast<int32_t>(empty), -1);
  EXPECT_EQ(ctrl.GetTakenCount(), 1);  // no id was handed back for the empty slot
  EXPECT_EQ(ctrl.GetDeferredCount(), 0u);

  NTLSPRITEID gone(0);
  ctrl.DeleteSprite(&gone);
  // Marker values that must survive the failing getters below, which may not write to their
  // outputs.
  float a = 7, b = 8, rgba[4] = {9, 9, 9, 9};
  int32_t i = 7;
  bool flag = true;
  RECT r = {1, 2, 3, 4};
  NdxgSRenderStateType rs = {};
  // Each call aims at slot 0, emptied just above. GetExData returns a pointer, so it is compared
  // with null to fit among the bools.
  const bool results[] = {
      ctrl.SetPosition(0, 1, 1), ctrl.GetPosition(&a, &b, 0), ctrl.SetScale(0, 2, 2), ctrl.GetScale(&a, &b, 0),
      ctrl.SetOrigin(0, 1, 1), ctrl.GetOrigin(&a, &b, 0), ctrl.SetAngle(0, 1), ctrl.GetAngle(&a, 0),
      ctrl.SetAngleDeg(0, 90), ctrl.SetColor(0, rgba), ctrl.GetColor(rgba, 0), ctrl.SetAlpha(0, 1),
      ctrl.GetAlpha(&a, 0), ctrl.SetVisible(0, true), ctrl.IsVisible(0), ctrl.SetPriority(0, 1),
      ctrl.GetPriority(&a, 0), ctrl.SetFlipX(0, true), ctrl.GetFlipX(&flag, 0), ctrl.SetFlipY(0, true),
      ctrl.GetFlipY(&flag, 0), ctrl.SetFrame(0, 1), ctrl.GetFrame(&i, 0), ctrl.SetGroup(0, 1), ctrl.GetGroup(&i, 0),
      ctrl.GetKind(&i, 0), ctrl.SetRenderState(0, rs), ctrl.GetRenderState(&rs, 0), ctrl.GetSourceRect(&r, 0),
      ctrl.SetParams(Source(), 0), ctrl.SetExData(0, "x", 1), ctrl.GetExData(0) != nullptr,
      ctrl.PlayAnimation(0, 0, true, false), ctrl.StopAnimation(0), ctrl.IsAnimationFinished(0),
      ctrl.GetAnimationIndex(&i, 0), ctrl.HasAnimation(0), ctrl.IsValidSprite(0)};
  // The index printed on failure is the position in the list above, counted from 0: operation 8 is
  // SetAngleDeg.
  for (size_t k = 0; k < sizeof results; ++k) EXPECT_FALSE(results[k]) << "operation " << k;
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(rgba[0], 9);
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(flag);
  EXPECT_EQ(r.right, 3);
}

TEST_F(SpriteCtrl, EmptySourceRectanglesTakeTheWholeTexture) {
  const int32_t id = Create();
  RECT r;
  ASSERT_TRUE(ctrl.GetSourceRect(&r, id));
  EXPECT_EQ(r.right, 64);
  EXPECT_EQ(r.bottom, 32);
  // A rectangle that is not empty is kept as given, even though the texture is larger.
  NdxgS1Type given = Source();
  given.sourceRect = RECT{0, 0, 10, 12};
  NTLSPRITEID other;
  ctrl.CreateSprite(&other, given, nullptr);
  ASSERT_TRUE(ctrl.GetSourceRect(&r, other));
  EXPECT_EQ(r.right, 10);
  // This record type carries a texture instead of an image set and has kind 1; its size is then
  // read from the texture itself.
  NdxgS2Type direct;
  direct.texture = set->GetTexture(0);
  NTLSPRITEID third;
  ctrl.CreateSprite(&third, direct, nullptr);
  ASSERT_TRUE(ctrl.GetSourceRect(&r, third));
  EXPECT_EQ(r.right, 64);
  // Starts at a value that is no kind, so a getter that wrote nothing would be noticed.
  int32_t kind = -5;
  ASSERT_TRUE(ctrl.GetKind(&kind, third));
  EXPECT_EQ(kind, 1);
}

TEST_F(SpriteCtrl, DeletedSpritesAreFreedOnePerFrame) {
  for (int i = 0; i < 3; ++i) Create(nullptr, 5);
  Create(nullptr, 6);
  // The three sprites leave the table at once, so the taken count drops from 4 to 1, but their
  // objects wait in a queue.
  ctrl.DeleteGroup(5);
  EXPECT_EQ(ctrl.GetTakenCount(), 1);
  EXPECT_EQ(ctrl.GetDeferredCount(), 3u);
  // The fourth round runs on an empty queue and must leave it at 0.
  for (size_t left : {2u, 1u, 0u, 0u}) {
    ctrl.FrameMove();
    EXPECT_EQ(ctrl.GetDeferredCount(), left);
  }
  // The sprite of group 6 is the last one left, so exactly one object is queued.
  ctrl.DeleteAll();
  EXPECT_EQ(ctrl.GetDeferredCount(), 1u);
  // Release empties the queue in one go instead of one object per frame.
  ctrl.Release();
  EXPECT_EQ(ctrl.GetDeferredCount(), 0u);
  NTLSPRITEID id;
  ctrl.CreateSprite(&id, Source(), nullptr);
  EXPECT_EQ(static_cast<int32_t>(id), -1);  // released: no table
  EXPECT_FALSE(ctrl.Render(false, 0));
}

TEST_F(SpriteCtrl, CallerDataAndParams) {
  const int32_t id = Create();
  EXPECT_EQ(ctrl.GetExData(id), nullptr);
  // The bytes are copied into a buffer the sprite holds, which is why a second call can overwrite
  // them in place.
  ASSERT_TRUE(ctrl.SetExData(id, "abcd", 4));
  void* first = ctrl.GetExData(id);
  ASSERT_TRUE(ctrl.SetExData(id, "wxyz", 4));
  EXPECT_EQ(ctrl.GetExData(id), first);  // same size: the buffer is reused
  EXPECT_EQ(std::string(static_cast<char*>(ctrl.GetExData(id)), 4), "wxyz");
  // A different size may move the buffer, so the pointer is fetched again and not compared with
  // the earlier one.
  ASSERT_TRUE(ctrl.SetExData(id, "0123456789", 10));
  EXPECT_EQ(std::string(static_cast<char*>(ctrl.GetExData(id)), 10), "0123456789");

  // Group and position differ from what Create set, so reading them back proves that SetParams
  // took them over.
  NdxgS1Type params = Source(9);
  params.imageSet = nullptr;
  params.x = 12;
  params.sourceRect = RECT{0, 0, 64, 32};
  ASSERT_TRUE(ctrl.SetParams(params, id));
  int32_t kind = -1, group = -1;
  float x, y;
  ASSERT_TRUE(ctrl.GetKind(&kind, id));
  ASSERT_TRUE(ctrl.GetGroup(&group, id));
  ASSERT_TRUE(ctrl.GetPosition(&x, &y, id));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(group, 9);
  EXPECT_EQ(x, 12);
  // The source's empty image set is not taken: the sprite still draws its own, where the source puts it.
  ASSERT_TRUE(bench->Begin());
  // BeginDraw and EndDraw must enclose RenderGroup, and all three must run between the bench's
  // Begin and EndAndRead.
  ctrl.BeginDraw();
  ctrl.RenderGroup(9);
  ctrl.EndDraw();
  ASSERT_TRUE(bench->EndAndRead());
  RECT box;
  ASSERT_TRUE(bench->FindColor(&box, kWhite));
  EXPECT_EQ(box.left, 12);
  // FindColor gives the last matching column, not one past it: columns 12 to 75 make 75 - 12 + 1 =
  // 64.
  EXPECT_EQ(box.right - box.left + 1, 64);
  ASSERT_TRUE(ctrl.SetAngleDeg(id, 180));
  float angle;
  ctrl.GetAngle(&angle, id);
  EXPECT_FLOAT_EQ(angle, 3.14159265f);
}

TEST(NdxgSpriteRecord, DefaultsAndCopies) {
  NdxgS1Type s;
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.group, -1);
  const NdxgSRenderStateType& rs = s.renderState;
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<uint32_t>{rs.alphaOp, rs.colorOp, rs.blendOp, rs.srcBlend, rs.destBlend, rs.filter,
                                   rs.addressU, rs.addressV}),
            (std::vector<uint32_t>{4, 4, 1, 5, 6, 0, 3, 3}));
  EXPECT_EQ(s.scaleX, 1);
  EXPECT_EQ(s.color[3], 1);
  EXPECT_EQ(s.specular[3], 0);
  EXPECT_TRUE(s.visible);
  EXPECT_TRUE(NdxgIsEmptyRect(s.sourceRect));
  NdxgS2Type t;
  t.group = 4;
  // Just an address that is not null, with no texture behind it, so copying a record must not call
  // into the texture.
  t.texture = reinterpret_cast<IDirect3DTexture9*>(&t);
  s.CopyFrom(t);
  EXPECT_EQ(s.kind, 0);  // CopyFrom keeps the kind
  EXPECT_EQ(s.group, 4);
  // Between records of one type the copy constructor takes the kind along, unlike CopyFrom above.
  NdxgS2Type u(t);
  EXPECT_EQ(u.kind, 1);
}

TEST_F(SpriteCtrl, AnimationsCopyTheirCellIntoTheSprite) {
  NAniPlayerCtrl player = Player();
  const int32_t id = Create(&player);
  ASSERT_TRUE(ctrl.HasAnimation(id));
  ASSERT_TRUE(ctrl.PlayAnimation(id, 0, true, false));
  ctrl.SetFrame(id, 77);  // overwritten by the next update
  // An update advances the tick first and then copies the cell: ticks 1 to 5 show cells 0, 1, 1,
  // 2, 2, and the sixth wraps to tick 0 and cell 0.
  const int32_t expectCells[] = {0, 1, 1, 2, 2, 0};
  for (int32_t cell : expectCells) {
    ctrl.UpdateGroupAnimations(3);
    int32_t frame;
    RECT r;
    ctrl.GetFrame(&frame, id);
    ctrl.GetSourceRect(&r, id);
    EXPECT_EQ(frame, cell);
    // The bank's cells are 32 wide side by side, so cell 2 starts at x 64; the rectangle is copied
    // along with the frame.
    EXPECT_EQ(r.left, 32 * cell);
  }
  // Another scene's update leaves the player alone.
  ctrl.UpdateGroupAnimations(4);
  int32_t animation = -1;
  ASSERT_TRUE(ctrl.GetAnimationIndex(&animation, id));
  EXPECT_EQ(animation, 0);
  NAniPlayerCtrl readBack;
  ASSERT_TRUE(ctrl.GetAnimPlayer(&readBack, id));
  EXPECT_EQ(readBack.GetTick(), 0);  // looped after six ticks
  EXPECT_EQ(readBack.GetState(), NAniPlayerCtrl::kForward);
  // A stopped animation counts as finished, although this one loops and would not end by itself.
  ASSERT_TRUE(ctrl.StopAnimation(id));
  EXPECT_TRUE(ctrl.IsAnimationFinished(id));
  // Animation 1 lasts a single tick without looping, so one update finishes it.
  ASSERT_TRUE(ctrl.PlayAnimation(id, 1, true, false));
  ctrl.UpdateGroupAnimations(3);
  EXPECT_TRUE(ctrl.IsAnimationFinished(id));
  // A sprite without a player cannot be animated.
  const int32_t still = Create();
  EXPECT_FALSE(ctrl.PlayAnimation(still, 0, true, false));
  // SetAnimPlayer replaces a player the sprite already has; it does not give one to a sprite
  // created without.
  EXPECT_FALSE(ctrl.SetAnimPlayer(still, player));
}

// A slot deleted and filled again within one frame belongs to the new sprite only: its player is stepped
// once per update, not once for the old sprite's entry and once for the new one's.
TEST_F(SpriteCtrl, ASlotReusedWithinAFrameIsSteppedOnce) {
  NAniPlayerCtrl player = Player();
  NTLSPRITEID id;
  ctrl.CreateSprite(&id, Source(), &player);
  ctrl.PlayAnimation(id, 0, true, false);
  ctrl.UpdateGroupAnimations(3);
  // The number is saved first because DeleteSprite sets the handle to -1.
  const int32_t slot = id;
  ctrl.DeleteSprite(&id);
  NTLSPRITEID again;
  ctrl.CreateSprite(&again, Source(), &player);
  ASSERT_EQ(static_cast<int32_t>(again), slot);
  ctrl.PlayAnimation(again, 0, true, false);
  // The new player starts at tick 0 and must count 1, 2, 3; an entry left over from the old sprite
  // would already show 2 after the first update.
  for (int32_t frame = 1; frame <= 3; ++frame) {
    ctrl.UpdateGroupAnimations(3);
    NAniPlayerCtrl p;
    ctrl.GetAnimPlayer(&p, again);
    EXPECT_EQ(p.GetTick(), frame);
  }
}

// Failing to step takes the sprite off the list of animated ones but leaves its player in place,
// so SetAnimPlayer still succeeds while later updates pass it by.
TEST_F(SpriteCtrl, APlayerThatFailedToSetUpIsDroppedForGood) {
  NAniPlayerCtrl broken;  // never set up
  const int32_t id = Create(&broken);
  ASSERT_TRUE(ctrl.HasAnimation(id));
  ctrl.UpdateGroupAnimations(-1);  // its group is -1: stepped, fails, dropped
  ASSERT_TRUE(ctrl.SetAnimPlayer(id, Player()));
  int32_t frame = -1;
  ctrl.GetFrame(&frame, id);
  EXPECT_EQ(frame, 0);  // the new player's cell is taken at once
  ctrl.PlayAnimation(id, 0, true, false);
  ctrl.UpdateGroupAnimations(3);
  ctrl.UpdateGroupAnimations(3);
  NAniPlayerCtrl p;
  ctrl.GetAnimPlayer(&p, id);
  // Had the new player been stepped, the two updates would have brought it to tick 2.
  EXPECT_EQ(p.GetTick(), 0);  // never stepped again
}

TEST_F(SpriteCtrl, HitQuadsOfTheCurrentCell) {
  NAniPlayerCtrl player = Player();
  NdxgLSpriteCtrl world(4);
  ASSERT_TRUE(world.Initialize(&bench->graphics, &bench->textures));
  NdxgS1Type s = Source();
  // The quad's corners follow from this placement: left 100 - 16 = 84, right 84 + 32 = 116 and,
  // with world y pointing up, top 50 + 32 = 82. The hit box is 8 high, so its bottom is 74.
  s.x = 100;
  s.y = 50;
  s.originX = 16;
  s.sourceRect = RECT{0, 0, 32, 32};
  NLSPRITEID id;
  world.CreateSprite(&id, s, &player);
  // One quad is already there, to show that passing false appends and passing true replaces.
  std::vector<HitQuad> quads(1);
  ASSERT_TRUE(world.GetHitQuads(quads, false, "ATCK", id));
  ASSERT_EQ(quads.size(), 2u);  // appended
  EXPECT_FLOAT_EQ(quads[1].pos[0][0], 84);
  EXPECT_FLOAT_EQ(quads[1].pos[0][1], 82);
  EXPECT_FLOAT_EQ(quads[1].pos[3][0], 116);
  EXPECT_FLOAT_EQ(quads[1].pos[3][1], 74);
  // The list held two quads before; a size of 2 and not more shows that they were cleared first.
  ASSERT_TRUE(world.GetHitQuads(quads, true, "DAMG", id));
  EXPECT_EQ(quads.size(), 2u);
  EXPECT_FALSE(world.GetHitQuads(quads, true, "NONE", id));
  EXPECT_TRUE(quads.empty());  // emptied even though the group is missing
  EXPECT_FALSE(world.GetHitQuads(quads, true, nullptr, id));
  // Hit boxes come from the player's current cell, so a sprite without a player has none to give.
  NLSPRITEID plain;
  world.CreateSprite(&plain, s, nullptr);
  EXPECT_FALSE(world.GetHitQuads(quads, true, "ATCK", plain));
}

TEST_F(SpriteCtrl, ImageSetFramesAndTheirSizes) {
  NdxgTextureCtrl& bank = bench->textures;
  const TestImage wide = SolidImage(100, 30, 0xFF00FF00);
  // This local hides the fixture's shared set, which stays untouched.
  NdxgTexture* set = LoadTestImage(bank, 7, "WIDE", {wide, wide, wide});
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetFrameCount(), 3);
  // Frame numbers below 0 or past the last give null, so callers can test the result instead of
  // the range.
  EXPECT_EQ(set->GetTData(-1), nullptr);
  EXPECT_EQ(set->GetTData(3), nullptr);
  EXPECT_EQ(set->GetTexture(3), nullptr);
  NdxgTData* data = set->GetTData(2);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 100);
  EXPECT_EQ(data->height, 30);
  // The scales are the used part of a texture rounded up to powers of two: 100 / 128 = 0.78125 and
  // 30 / 32 = 0.9375.
  EXPECT_FLOAT_EQ(data->uScale, 0.78125f);
  EXPECT_FLOAT_EQ(data->vScale, 0.9375f);
  EXPECT_EQ(data->paletteNumber, -1);
  D3DSURFACE_DESC desc;
  ASSERT_TRUE(SUCCEEDED(data->texture->GetLevelDesc(0, &desc)));
  EXPECT_EQ(desc.Width, 128u);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  // A load that fails leaves no name behind.
  const std::vector<uint8_t> broken = {'N', 'D', 'D', 'S', 0, 0, 0, 0, 9, 0, 0, 0};
  // The data ends right after a count of 9, with no offset table behind it, so the load must fail.
  EXPECT_FALSE(bank.LoadTexture(7, "BROKEN", broken.data(), static_cast<uint32_t>(broken.size()), D3DFMT_A8R8G8B8));
  EXPECT_EQ(bank.FindByName("BROKEN"), nullptr);
  EXPECT_FALSE(bank.LoadTexture(7, nullptr, broken.data(), 12, D3DFMT_A8R8G8B8));
  EXPECT_EQ(bank.FindByName(nullptr), nullptr);
  bank.RemoveGroup(7);
  // One call frees one set, so a count of 0 afterwards also shows that the failed loads queued
  // nothing.
  bank.FrameMove();
  EXPECT_EQ(bank.GetPendingCount(), 0u);
}

TEST_F(SpriteCtrl, FramesThatShareASubImageShareItsTexture) {
  NdxgTextureCtrl& bank = bench->textures;
  const TestImage red = SolidImage(4, 4, 0xFFFF0000), blue = SolidImage(4, 4, 0xFF0000FF);
  // Two sub-images, the first named by three frames: the offset table grows by two entries.
  const std::vector<uint8_t> data =
      EncodeNdds({NddsFromArgb(4, 4, red.pixels.data()), NddsFromArgb(4, 4, blue.pixels.data())});
  // Reads a little-endian 32-bit number at a byte position.
  auto u32 = [&](size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
  };
  // The count stands at byte 8 and the offsets follow from byte 12. Two more entries of 4 bytes
  // push the image data back by 8, so each offset grows by 8.
  const uint32_t offsets[] = {u32(12) + 8, u32(12) + 8, u32(12) + 8, u32(16) + 8};
  std::vector<uint8_t> shared(data.begin(), data.begin() + 8);
  for (uint32_t v : {4u, offsets[0], offsets[1], offsets[2], offsets[3]})
    for (int b = 0; b < 4; ++b) shared.push_back(uint8_t(v >> (8 * b)));
  // The encoded two-entry table ends at 12 + 2 * 4 = 20, where the image data starts.
  shared.insert(shared.end(), data.begin() + 20, data.end());
  ASSERT_TRUE(bank.LoadTexture(9, "SHARED", shared.data(), static_cast<uint32_t>(shared.size()), D3DFMT_A8R8G8B8));
  NdxgTexture* set = bank.FindByName("SHARED");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetFrameCount(), 4);
  EXPECT_EQ(set->GetTexture(1), set->GetTexture(0));
  EXPECT_EQ(set->GetTexture(2), set->GetTexture(0));
  EXPECT_NE(set->GetTexture(3), set->GetTexture(0));
  // Each frame holds its own reference: removing the set releases them all.
  bank.RemoveGroup(9);
  // A single call is enough: the four frames belong to one set, and sets are freed one per call.
  bank.FrameMove();
  EXPECT_EQ(bank.GetPendingCount(), 0u);
}

// Format 0 asks for the image's own format; when the device cannot make such a texture, A4R4G4B4
// is used. An explicit format the device accepts is used as asked, even for 24-bit data.
TEST_F(SpriteCtrl, FormatsTheDeviceRefusesFallBackToA4R4G4B4) {
  NdxgTextureCtrl& bank = bench->textures;
  const TestImage picture = SolidImage(8, 4, 0xFF3366CC);
  const std::vector<uint8_t> bmp24 = EncodeBmp(8, 4, picture.pixels.data(), 24);
  const std::vector<uint8_t> bmp32 = EncodeBmp(8, 4, picture.pixels.data(), 32);
  const struct {
    const char* name;
    const std::vector<uint8_t>* data;
    D3DFORMAT format;
    D3DFORMAT want;
  } cases[] = {
      {"OWN32", &bmp32, D3DFORMAT(0), D3DFMT_X8R8G8B8},   // a 32-bit image keeps its own format
      {"OWN24", &bmp24, D3DFORMAT(0), D3DFMT_A4R4G4B4},   // 24-bit textures are refused
      {"ASKED", &bmp24, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(bank.LoadTexture(8, c.name, c.data->data(), static_cast<uint32_t>(c.data->size()), c.format)) << c.name;
    D3DSURFACE_DESC desc;
    ASSERT_TRUE(SUCCEEDED(bank.FindByName(c.name)->GetTexture(0)->GetLevelDesc(0, &desc)));
    EXPECT_EQ(desc.Format, c.want) << c.name;
  }
  bank.RemoveGroup(8);
  // Three sets were loaded and one is freed per call, so three calls leave nothing pending in the
  // shared bank.
  for (int i = 0; i < 3; ++i) bank.FrameMove();
}
