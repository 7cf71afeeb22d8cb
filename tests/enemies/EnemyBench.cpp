// The grid first, before windows.h can rename its reader LoadImage to LoadImageA.
#include "StageMapFixture.h"
// clang-format off
#include "EnemyBench.h"
// clang-format on

#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "Format/Anim/NAniCtrl.h"
#include "MapAnimEncode.h"
#include "NQV_FW_Globals.h"
#include "ObjectRegistry.h"

#undef LoadImage

namespace {
const int32_t kGroup = RESOURCE_GROUP_STAGE;

// The origin is the middle of the 64 x 64 source rectangle, so the sprite is centred on its
// position. Callers take a negative id in out as failure.
void MakeSprite(NLSPRITEID* out, const char* bank) {
  NdxgS1Type record;
  record.Reset(kGroup);
  record.imageSet = GetTextureCtrl()->FindByName(bank);
  record.originX = record.originY = 32.0f;
  record.sourceRect = RECT{0, 0, 64, 64};
  NAniPlayerCtrl player;
  player.Initialize(kGroup, GetAniCtrl(), bank);
  player.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(out, record, &player);
}
}  // namespace

bool StandInPlayer::Create(const void* pos) {
  SetPos(static_cast<const float*>(pos));
  MakeSprite(&mc_sprite, "COMM_MC_PLAYER_VESKO");
  return mc_sprite >= 0;
}

bool StandInSword::Create(const void* pos) {
  SetPos(static_cast<const float*>(pos));
  MakeSprite(&mc_sprite, "COMM_MC_PC_ATK");
  return mc_sprite >= 0;
}

void EnemyBench::SetUp() {
  SceneBench::SetUp();
  render = false;  // state is read back
  ASSERT_TRUE(Start(SCENE_GAMEOVER));
  SetCurrentResourceGroup(kGroup);
  ObjectRegistry::Clear();
  player = new StandInPlayer();
  const float start[2] = {0.0f, 0.0f};
  ASSERT_TRUE(player->Create(start));
  ASSERT_TRUE(ObjectRegistry::Insert(player));
}

void EnemyBench::TearDown() {
  effects.Clear();
  // Tests may delete controllers themselves, but must then clear ctrls, or this loop would delete
  // them twice.
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) delete ctrl;
  ctrls.clear();
  ObjectRegistry::Clear();
  // A game that did not start has no animations.
  if (NAniCtrl* animations = GetAniCtrl()) animations->RemoveGroup(kGroup + 1);
  SceneBench::TearDown();
}

void EnemyBench::LoadMap(const std::vector<std::string>& rows) { ASSERT_TRUE(LoadGrid(map, MakeStageMap(rows))); }

namespace {
// Cells are stored in one run across all animations: counts {2, 3} give frames 0, 1 and then 2, 3,
// 4. The box leaves a quarter free on each side, so a 16 x 8 cell gets {4, 2, 12, 6}. loops needs
// an entry for each count.
NaniImage MakeBank(const std::vector<int>& cells, const std::vector<bool>& loops, int w, int h, bool damage) {
  NaniImage bank;
  bank.width = uint32_t(w);
  bank.height = uint32_t(h);
  const NAniRect box = {w / 4, h / 4, w - w / 4, h - h / 4};
  for (size_t a = 0; a < cells.size(); ++a) {
    NaniAnimation animation;
    animation.loop = loops[a];
    for (int i = 0; i < cells[a]; ++i) {
      NaniCell cell;
      cell.rect = {0, 0, w, h};
      cell.groups = {{"ATCK", {box}}};
      if (damage) cell.groups.push_back({"DAMG", {box}});
      // Taken before the cell is pushed, so the size is that cell's index.
      animation.frames.push_back({uint32_t(bank.cells.size()), 2});
      bank.cells.push_back(cell);
    }
    bank.animations.push_back(animation);
  }
  return bank;
}

void LoadNamed(const char* name, const NaniImage& bank) {
  const std::vector<uint8_t> bytes = EncodeNani(bank);
  // Drops a bank already held under this name, so the new one takes its place.
  GetAniCtrl()->Remove(name);
  ASSERT_TRUE(GetAniCtrl()->Load(kGroup + 1, name, bytes.data(), uint32_t(bytes.size())));
}
}  // namespace

void EnemyBench::LoadMissileBank(const char* name, int w, int h) {
  LoadNamed(name, MakeBank({2, 2}, {true, false}, w, h, false));
}

void EnemyBench::LoadBank(const char* name, const std::vector<int>& cells, const std::vector<bool>& loops, int size) {
  LoadNamed(name, MakeBank(cells, loops, size, size, true));
}
// Null unless exactly one controller was added. The result stays owned by ctrls, so callers that
// delete it must also remove it there.
A_ObjCtrl_EnemyBase* EnemyBench::Make(int32_t kind, const std::vector<SpawnRecord>& tiles) {
  const size_t before = ctrls.size();
  EnemyCtrlFactory factory = GetEnemyCtrlFactory(kind);
  if (factory == nullptr || !factory(ctrls, player, kind, tiles, 3) || ctrls.size() != before + 1) return nullptr;
  return ctrls.back();
}

void EnemyBench::Step() {
  SetGameSoundLogFrame(++frame);
  effects.FrameMove();
  // Read before the controllers update, so a MoveTo made just before Step is seen in the same
  // frame.
  player->GetPos(playerPos);
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->Update(&map, playerPos, &effects);
  player->Update(&map, nullptr);
  player->UpdateScreenPos(scroll);
  GetWorldSpriteCtrl()->SetVisible(player->GetSprite(), true);
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->UpdateScreenPosAll(scroll);
  effects.Draw(scroll);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kEnemyAnimGroup);
  GetWorldSpriteCtrl()->UpdateGroupAnimations(kGroup);
}

// The boxes refer to the sword as their owner, so the caller must keep it alive while using them.
std::vector<HitQuad> EnemyBench::PlaceSword(StandInSword& sword, float x, float y) {
  const float at[2] = {x, y};
  std::vector<HitQuad> attacks;
  EXPECT_TRUE(sword.Create(at));
  sword.UpdateScreenPos(scroll);
  sword.SetVisible(true);
  sword.CollectAttackQuads(attacks);
  return attacks;
}

void EnemyBench::Strike(float x, float y) {
  StandInSword sword;
  const std::vector<HitQuad> attacks = PlaceSword(sword, x, y);
  ASSERT_FALSE(attacks.empty());
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->TestDamageAll(&effects, nullptr, scroll, attacks);
}

// Damage lands in player->hp through AddHp; one call reports a single attacker even if several
// boxes overlap.
int32_t EnemyBench::MissilesHitPlayer() {
  std::vector<HitQuad> attacks;
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) ctrl->CollectAttackQuadsNear(attacks, nullptr, 0.0f);
  const A_ObjectBase* by = player->TestDamageQuads(&effects, nullptr, scroll, attacks);
  return by ? by->GetKind() : -1;
}

int32_t EnemyBench::CountMissiles(int32_t kind) const {
  int32_t n = 0;
  for (A_ObjCtrl_EnemyBase* ctrl : ctrls) {
    for (uint32_t id : ctrl->GetIds()) {
      // An id may no longer resolve to an object; such ids are not counted.
      const A_ObjectBase* object = ObjectRegistry::Get(id);
      n += object && object->GetKind() == kind;
    }
  }
  return n;
}
