// The stage map and the stage's images in the real game on the sample data: the sweep on a sample map,
// the camera clamp, what the map draws, and the images the set-up loads and removes.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "A_MapCtrl.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "Format/Anim/NAniCtrl.h"
#include "GameCommon.h"
#include "GraphicsBench.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SceneBench.h"
#include "StageImages.h"
#include "StageInfo.h"
#include "TileMove.h"

namespace {
const int32_t kGroup = 15;
const TileBody kBody{24, 48, true};

class StageMapSceneTest : public SceneBench {
 protected:
  // State is read back; the pixel tests draw their own frame.
  StageMapSceneTest() { render = false; }
  void SetUp() override {
    SceneBench::SetUp();
    ASSERT_TRUE(Start(SCENE_GAMEOVER));
    ASSERT_TRUE(LoadStageInfo(*record, GameDataDir.c_str()));
  }
  const StageRecord& Stage(int i) const { return record->stages[i]; }
  static uint16_t CellAt(const StageMapGrid& map, int layer, int32_t c, int32_t r) {
    int32_t columns = 0;
    map.GetGridSize(&columns, nullptr);
    return map.GetLayer(layer)[r * columns + c];
  }
  // Frames of sweep and move at a constant velocity until the sweep clips it; the frames run.
  static int MoveUntilClipped(const StageMapGrid& map, float pos[2], const float velocity[2], uint8_t blocked[2]) {
    for (int frame = 1; frame <= 200; ++frame) {
      float vel[2] = {velocity[0], velocity[1]};
      MoveWithTileCollision(blocked, vel, &map, pos, kBody, false, false);
      ApplyMove(pos, vel, blocked);
      if (vel[0] != velocity[0] || vel[1] != velocity[1]) return frame;
    }
    return 0;
  }
  // Draws the map's background and chip layers at a fixed focus and checks them on screen.
  static void CheckChipsOnScreen(A_MapCtrl& map);
  // Draws through the stage's camera view over black, then reads the frame back into shot; false when it
  // cannot be drawn or read.
  static bool DrawAndRead(const std::function<void()>& draw, GraphicsBench& shot);
  std::unique_ptr<CommParamType> record{new CommParamType()};
};

// A texture's texel as 0xRRGGBB, from whatever format the image set was made in.
class TexelReader {
 public:
  explicit TexelReader(const char* name) {
    NdxgTexture* set = DirectXPac->GetTextureCtrl()->FindByName(name);
    IDirect3DTexture9* texture = set ? set->GetTexture(0) : nullptr;
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT rect;
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) ||
        FAILED(texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY)))
      return;
    width = int(desc.Width);
    height = int(desc.Height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(rect.pBits) + y * rect.Pitch;
      for (int x = 0; x < width; ++x) {
        if (desc.Format == D3DFMT_A4R4G4B4) {
          const uint16_t p = reinterpret_cast<const uint16_t*>(row)[x];
          pixels.push_back(((p >> 8) & 0xF) * 0x110000u | ((p >> 4) & 0xF) * 0x1100u | (p & 0xF) * 0x11u |
                           ((p >> 12) & 0xF) * 0x11000000u);
        } else {
          pixels.push_back(reinterpret_cast<const uint32_t*>(row)[x]);
        }
      }
    }
    texture->UnlockRect(0);
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // The texels around (x, y) all alike, so a sampling half a pixel off still reads the same colour.
  bool Uniform(int x, int y) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
        if (At(sx, sy) != At(x, y)) return false;
      }
    }
    return true;
  }
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 4) return false;
  }
  return true;
}
}  // namespace

TEST_F(StageMapSceneTest, AnObjectLandsStopsAtAWallAndUnderACeilingOfASampleMap) {
  // A world's second stage: its first keeps everything on the ground, with no ceiling to rise under.
  A_MapCtrl map;
  ASSERT_TRUE(map.Load("stgd0.nbn", 1, false));
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  PlayerStart start;
  std::vector<std::vector<SpawnRecord>> spawns;
  ScanObjectLayer(map, StagePlayState(), &start, &spawns);

  // Dropped above its start cell, it falls until its bottom lies on the floor's first row.
  int32_t floorRow = start.row + 1;
  while (floorRow < rows && CellAt(map, kStageLayerCollision, start.column, floorRow) != 1) ++floorRow;
  ASSERT_LT(floorRow, rows);
  float pos[2];
  TileToWorld(pos, start.column, start.row);
  pos[1] -= 100.0f;
  uint8_t blocked[2];
  float falling[2] = {0.0f, 7.0f};
  ASSERT_GT(MoveUntilClipped(map, pos, falling, blocked), 0);
  EXPECT_EQ(blocked[1], 1);
  EXPECT_EQ(pos[1] + 16.0f, floorRow * 32.0f);
  float still[2] = {0.0f, 3.0f};
  MoveWithTileCollision(blocked, still, &map, pos, kBody, false, false);
  EXPECT_EQ(still[1], 0.0f) << "standing on it";

  // Walking right along the row it stands in, it stops with its right edge on the first wall's boundary.
  const int32_t standRow = floorRow - 1;
  int32_t from = columns / 2, wall = from + 1;
  while (wall < columns && CellAt(map, kStageLayerCollision, wall, standRow) != 1) ++wall;
  ASSERT_LT(wall, columns);
  TileToWorld(pos, from, standRow);
  const float walking[2] = {3.7f, 0.0f};
  ASSERT_GT(MoveUntilClipped(map, pos, walking, blocked), 0);
  EXPECT_EQ(blocked[0], 1);
  EXPECT_EQ(pos[0] + kBody.hitW / 2, wall * 32.0f);

  // Rising under the lowest solid cell above a standing place, the top stops on that cell's bottom.
  int32_t column = -1, ceiling = -1;
  for (int32_t c = 1; c < columns && column < 0; ++c) {
    for (int32_t r = standRow - 1; r >= 0; --r) {
      const bool standing = CellAt(map, kStageLayerCollision, c, standRow) == 0 &&
                            CellAt(map, kStageLayerCollision, c, standRow + 1) == 1;
      if (standing && CellAt(map, kStageLayerCollision, c, r) == 1) {
        column = c;
        ceiling = r;
        break;
      }
    }
  }
  ASSERT_GE(column, 0) << "a ceiling over the floor";
  TileToWorld(pos, column, standRow);
  const float rising[2] = {0.0f, -9.0f};
  ASSERT_GT(MoveUntilClipped(map, pos, rising, blocked), 0);
  EXPECT_EQ(blocked[1], 0);
  EXPECT_FLOAT_EQ(pos[1] + 16.0f - kBody.hitH, (ceiling + 1) * 32.0f);
}

TEST_F(StageMapSceneTest, TheCameraClampsAtTheSampleMapsEdges) {
  for (int stage : {0, 40}) {
    A_MapCtrl map;
    ASSERT_TRUE(map.Load("stgd0.nbn", stage, stage >= 40));
    int32_t columns = 0, rows = 0;
    map.GetGridSize(&columns, &rows);
    const float corner[2] = {-500.0f, -500.0f}, beyond[2] = {1e6f, 1e6f}, middle[2] = {columns * 16.0f, rows * 16.0f};
    map.UpdateCamera(corner);
    EXPECT_EQ(map.GetScroll()[0], 0.0f);
    EXPECT_EQ(map.GetScroll()[1], -64.0f);
    map.UpdateCamera(beyond);
    EXPECT_EQ(map.GetScroll()[0], columns * 32.0f - 640.0f) << stage;
    EXPECT_EQ(map.GetScroll()[1], rows * 32.0f - 480.0f) << stage;
    map.UpdateCamera(middle);
    EXPECT_EQ(map.GetScroll()[0], std::min(columns * 16.0f - 320.0f, columns * 32.0f - 640.0f)) << stage;
  }
}

// Background, back chips and front chips drawn as the stage draws them: at every visible cell's centre the
// front chip's colour, else the back chip's where it is opaque, else the background's.
void StageMapSceneTest::CheckChipsOnScreen(A_MapCtrl& map) {
  const float focus[2] = {700.0f, 300.0f};
  map.UpdateCamera(focus);
  const float sx = map.GetScroll()[0], sy = map.GetScroll()[1];

  NdxgCamera_Ortho* camera = DirectXPac->GetCamera();
  ASSERT_TRUE(camera->AddState(kGroup, "StageMapTest", NdxgCOStateType{320.0f, 240.0f, 1.0f, 0.0f}, nullptr, nullptr));
  IDirect3DDevice9* device = DirectXPac->GetGraphics()->GetDevice();
  ASSERT_TRUE(SUCCEEDED(device->BeginScene()));
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_TRUE(camera->SelectState("StageMapTest"));
  DrawStageBackground(map);
  map.DrawChipLayer(kStageLayerBack, "STG_MC_BLOCK_BACK", true);
  map.DrawChipLayer(kStageLayerFront, "STG_MC_BLOCK_FRONT", false);
  device->EndScene();
  camera->RemoveState("StageMapTest");

  IDirect3DSurface9* target = nullptr;
  IDirect3DSurface9* copy = nullptr;
  D3DSURFACE_DESC desc;
  ASSERT_TRUE(SUCCEEDED(device->GetRenderTarget(0, &target)));
  target->GetDesc(&desc);
  ASSERT_TRUE(SUCCEEDED(
      device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr)));
  ASSERT_TRUE(SUCCEEDED(device->GetRenderTargetData(target, copy)));
  D3DLOCKED_RECT shot;
  ASSERT_TRUE(SUCCEEDED(copy->LockRect(&shot, nullptr, D3DLOCK_READONLY)));
  auto screen = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shot.pBits) + y * shot.Pitch)[x];
  };

  const TexelReader front("STG_MC_BLOCK_FRONT"), back("STG_MC_BLOCK_BACK"), bg("STG_MC_BG");
  ASSERT_FALSE(front.pixels.empty());
  ASSERT_FALSE(bg.pixels.empty());
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  StageBackgroundVertex corners[4];
  BuildStageBackground(corners, columns, rows, map.GetScroll());
  const int perRow = map.GetChipsPerRow();
  std::set<std::string> seen;
  int checked = 0;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const int x = int(c * 32 + 16 - sx), y = int(r * 32 + 16 - sy);
      if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
      const uint16_t f = CellAt(map, kStageLayerFront, c, r), b = CellAt(map, kStageLayerBack, c, r);
      const TexelReader* source;
      int tx, ty;
      if (f != 0) {
        source = &front, tx = f % perRow * 32 + 16, ty = f / perRow * 32 + 16;
      } else if ((back.At(b % perRow * 32 + 16, b / perRow * 32 + 16) >> 24) == 0xFF) {
        source = &back, tx = b % perRow * 32 + 16, ty = b / perRow * 32 + 16;
      } else {
        source = &bg, tx = int(x - corners[1].x), ty = int(y - corners[1].y);
        if (!bg.Uniform(tx, ty)) continue;
      }
      EXPECT_TRUE(Near(screen(x, y), source->At(tx, ty)))
          << "cell (" << c << ", " << r << ") at (" << x << ", " << y << "): " << std::hex << screen(x, y) << " "
          << source->At(tx, ty);
      seen.insert(source == &front ? "front" : source == &back ? "back" : "background");
      ++checked;
    }
  }
  copy->UnlockRect();
  copy->Release();
  target->Release();
  EXPECT_EQ(seen.size(), 3u) << "each layer shows somewhere";
  EXPECT_GT(checked, 200);
}

// The chips drawn through the map's vertex stream, which lives in the device's own memory: as the stage
// draws them, and again after a device reset, which must make the stream anew and leave depth testing off.
TEST_F(StageMapSceneTest, EachChipShowsItsColourOnItsScreenCell) {
  ASSERT_TRUE(LoadStageTextures(kGroup, Stage(0)));
  A_MapCtrl map;
  ASSERT_TRUE(map.Load("stgd0.nbn", 0, false));
  ASSERT_NO_FATAL_FAILURE(CheckChipsOnScreen(map));
  // A reset in the same mode, as after a lost device: the cross-fade target goes first, being the game's.
  game.ReleaseCrossFadeTarget();
  ASSERT_TRUE(DirectXPac->GetGraphics()->SetupDevice(true));
  ASSERT_TRUE(game.CreateCrossFadeTarget());
  SCOPED_TRACE("after a device reset");
  ASSERT_NO_FATAL_FAILURE(CheckChipsOnScreen(map));
  RemoveStageTextures();
}

TEST_F(StageMapSceneTest, StageImagesRegisterExactlyTheirNamesAndLeaveNothingBehind) {
  NdxgTextureCtrl* textures = DirectXPac->GetTextureCtrl();
  NAniCtrl* animations = DirectXPac->GetAniCtrl();
  const size_t textureCount = textures->GetCount(), animationCount = animations->GetCount();
  auto has = [&](const std::string& name, bool animation) {
    return animation ? animations->Find(name.c_str()) != nullptr : textures->FindByName(name.c_str()) != nullptr;
  };

  // Stage 2 holds three friends.
  StagePlayState state;
  const std::vector<StageItem>& friends = Stage(2).lists[kListFriends];
  ASSERT_EQ(friends.size(), 3u);
  ASSERT_TRUE(LoadFriendImages(&state, Stage(2), kGroup));
  EXPECT_EQ(textures->GetCount(), textureCount + 6);
  EXPECT_EQ(animations->GetCount(), animationCount + 3);
  for (size_t k = 0; k < 3; ++k) {
    std::string body, face;
    EXPECT_EQ(state.friends[k].id, friends[k].value);
    EXPECT_TRUE(has(*MakeFriendImageName(&body, friends[k].value, true), true)) << body;
    EXPECT_TRUE(has(body, false)) << body;
    EXPECT_TRUE(has(*MakeFriendImageName(&face, friends[k].value, false), false)) << face;
  }
  ReleaseFriendImages(&state);
  EXPECT_EQ(textures->GetCount(), textureCount);
  EXPECT_EQ(animations->GetCount(), animationCount);
  for (const StageFriend& f : state.friends) EXPECT_EQ(f.id, -1);
  StageRecord crowded = Stage(2);
  crowded.lists[kListFriends].push_back(crowded.lists[kListFriends][0]);
  EXPECT_FALSE(LoadFriendImages(&state, crowded, kGroup)) << "more than three friends";
  EXPECT_EQ(textures->GetCount(), textureCount);

  // The first slot's event images; other slots have none. Each boss's images from its own run of entries.
  ASSERT_TRUE(LoadEventImages(kGroup, 0));
  for (const AssetNameEntry& row : kEventImageTable) EXPECT_TRUE(has(row.name, false)) << row.name;
  EXPECT_EQ(textures->GetCount(), textureCount + 3);
  RemoveStageImages(true, 0);
  const uint32_t bodyWidths[kBossCount] = {160, 80, 64, 96, 200};
  for (int32_t boss = 0; boss < kBossCount; ++boss) {
    ASSERT_TRUE(LoadBossImages(kGroup, boss)) << boss;
    const AssetTable table = GetBossImageTable(boss);
    // Its own body, not the picture of an entry of another boss.
    NdxgTexture* body = textures->FindByName(table.rows[1].name);
    ASSERT_TRUE(body && body->GetTData(0)) << boss;
    EXPECT_EQ(uint32_t(body->GetTData(0)->width), bodyWidths[boss]) << table.rows[1].name;
    int images = 0, banks = 0;
    for (int32_t i = 0; i < table.count; ++i) {
      const AssetNameEntry& row = table.rows[i];
      if (row.type == ASSET_SKIP) continue;
      EXPECT_TRUE(has(row.name, row.type == ASSET_ANIMATION)) << row.name;
      (row.type == ASSET_ANIMATION ? banks : images) += 1;
    }
    EXPECT_EQ(textures->GetCount(), textureCount + images) << boss;
    EXPECT_EQ(animations->GetCount(), animationCount + banks) << boss;
    RemoveStageImages(false, boss);
  }
  for (int32_t other : {-1, 1, 3}) EXPECT_TRUE(LoadEventImages(kGroup, other)) << other;
  for (int32_t other : {-1, kBossCount}) EXPECT_TRUE(LoadBossImages(kGroup, other)) << other;
  EXPECT_EQ(textures->GetCount(), textureCount);
  EXPECT_EQ(animations->GetCount(), animationCount);

  // The stage's textures: each world's own pictures under the three stage names.
  ASSERT_TRUE(LoadStageTextures(9, Stage(12)));
  for (const char* name : kStageTextureNames) EXPECT_TRUE(has(name, false)) << name;
  EXPECT_EQ(textures->GetCount(), textureCount + 3);
  RemoveStageTextures();
  EXPECT_EQ(textures->GetCount(), textureCount);
  StageRecord missing = Stage(0);
  missing.backgroundImage = 99;
  EXPECT_FALSE(LoadStageTextures(9, missing));
  RemoveStageTextures();
  EXPECT_EQ(textures->GetCount(), textureCount);
}

bool StageMapSceneTest::DrawAndRead(const std::function<void()>& draw, GraphicsBench& shot) {
  NdxgCamera_Ortho* camera = DirectXPac->GetCamera();
  IDirect3DDevice9* device = DirectXPac->GetGraphics()->GetDevice();
  if (!camera->AddState(kGroup, "StageMapTest", NdxgCOStateType{320.0f, 240.0f, 1.0f, 0.0f}, nullptr, nullptr) ||
      FAILED(device->BeginScene()))
    return false;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  camera->SelectState("StageMapTest");
  draw();
  device->EndScene();
  camera->RemoveState("StageMapTest");
  return shot.ReadBack(device);
}

// The chips and the background drawn from sheets whose every texel tells its column and row, as the stage
// draws them: each pixel shows its own texel, at two scrolls (the chips moving by whole pixels, the
// background, which scrolls slower, standing at fractions of a pixel).
TEST_F(StageMapSceneTest, ChipsAndTheBackgroundAreDrawnPixelForPixel) {
  NdxgTextureCtrl* textures = DirectXPac->GetTextureCtrl();
  A_MapCtrl map;
  ASSERT_TRUE(map.Load("stgd0.nbn", 0, false));
  int32_t columns = 0, rows = 0;
  map.GetGridSize(&columns, &rows);
  ASSERT_EQ(map.GetChipsPerRow(), 8) << "a chip sheet of 256 x 256";
  ASSERT_GT(columns * 32, 1024) << "a map wider than its background, which then scrolls";
  ASSERT_LE(rows * 32, 1024);
  ASSERT_NE(LoadTestImage(*textures, kGroup, "TEST_CODED_CHIPS", {CodedImage(256, 256)}), nullptr);
  ASSERT_EQ(textures->FindByName("STG_MC_BG"), nullptr);
  ASSERT_NE(LoadTestImage(*textures, kGroup, "STG_MC_BG", {CodedImage(1024, 1024)}), nullptr);

  // Scrolls that put the background's left edge 0.3 and 0.7 of a pixel past a whole one: either side of
  // the half that a sampling on texel edges, not centres, would round the other way.
  for (const float backgroundX : {40.3f, 150.7f}) {
    const float sx = backgroundX * float(columns * 32 - 640) / 384.0f;
    SCOPED_TRACE("scroll x " + std::to_string(sx));
    const float sy = 13.0f;
    map.SetScroll(sx, sy);
    GraphicsBench shot;
    ASSERT_TRUE(DrawAndRead([&] { map.DrawChipLayer(kStageLayerBack, "TEST_CODED_CHIPS", true); }, shot));
    ASSERT_EQ(shot.Width() * shot.Height(), 640 * 480);
    auto pixel = [&](int32_t x, int32_t y) { return shot.Pixel(x, y); };
    // The layer is built from the row 32 pixels below the view's top edge down, as far as the map goes.
    const int32_t top = (int32_t(sy) + 32) / 32 * 32 - int32_t(sy);
    const RECT inside = {0, top, 639, std::min(479, rows * 32 - 1 - int32_t(sy))};
    EXPECT_EQ(MisdrawnPixels(pixel, inside,
                             [&](int32_t x, int32_t y) {
                               const int32_t wx = x + int32_t(sx), wy = y + int32_t(sy);
                               const uint16_t chip = CellAt(map, kStageLayerBack, wx / 32, wy / 32);
                               return POINT{chip % 8 * 32 + wx % 32, chip / 8 * 32 + wy % 32};
                             }),
              "")
        << "chips";

    // The background's left edge stands at -bx, its top at 64 - by: each pixel shows the texel its centre
    // falls in.
    StageBackgroundVertex corners[4];
    BuildStageBackground(corners, columns, rows, map.GetScroll());
    const float bx = sx * 384.0f / float(columns * 32 - 640), by = 608.0f;
    const float fraction = bx + 0.5f - std::floor(bx + 0.5f);
    ASSERT_GT(fraction, 0.05f) << "a scroll whose background stands clear of a texel's edge";
    ASSERT_LT(fraction, 0.95f);
    ASSERT_TRUE(DrawAndRead([&] { DrawStageBackground(map); }, shot));
    EXPECT_EQ(MisdrawnPixels(pixel, RECT{0, 0, 639, 479},
                             [&](int32_t x, int32_t y) {
                               return POINT{int32_t(std::floor(float(x) + bx + 0.5f)), int32_t(float(y) - 64.0f + by)};
                             }),
              "")
        << "background at x " << bx;
  }
  textures->RemoveGroup(kGroup);
  textures->FrameMove();
}
