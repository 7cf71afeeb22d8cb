/*
 * Manages the breakable blocks, each holding a hit counter, a cooldown and an active flag that
 * gates nearly everything. CheckHit counts strikes and starts the cooldown, Tick runs it down, and
 * Draw keeps the sprites and voices at the block's place on screen. The breaking strike clears the
 * active flag but leaves the smoke running, so Draw goes on serving a broken block until the puff
 * has ended. The controller owns the array of blocks and passes each call on to all of them.
 */
#include "A_AddHpSpArea.h"

#include <new>

#include "A_EffectCtrl.h"
#include "A_Effect_Tween.h"
#include "A_ItemCtrl.h"
#include "A_Item_Drop.h"
#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
const char kAreaBank[] = "GM_HPSP_AREA";
const char kSmokeBank[] = "COMM_MC_EN_SMOKE";
const int32_t kAreaGroup = 16;
const int32_t kSmokeGroup = 19;
const int32_t kStrikesToBreak = 9;
const int32_t kHitCooldown = 10;
const int32_t kSmokeBreak = 1;
enum BlockSe : int32_t { SE_BREAK, SE_HIT, SE_BLOCK_SLOTS };
// Red and blue at 192/255, about 0.75, give the HP puff a light green tint; the SP puff lowers
// only blue and turns light yellow.
const float kHpSmoke[4] = {192 / 255.0f, 1.0f, 192 / 255.0f, 1.0f};
const float kSpSmoke[4] = {1.0f, 1.0f, 192 / 255.0f, 1.0f};

// The bank name is used twice, for the texture and for the animations. A negative animation leaves
// the player initialised but not started; the smoke is made that way and gets its animation only
// when the block breaks.
NLSPRITEID MakeSprite(NdxgS1Type* record, const char* bank, int32_t animation) {
  record->imageSet = GetTextureCtrl()->FindByName(bank);
  NAniPlayerCtrl player;
  player.Initialize(GetCurrentResourceGroup(), GetAniCtrl(), bank);
  if (animation >= 0) player.Play(animation, true, false);
  NLSPRITEID id;
  GetWorldSpriteCtrl()->CreateSprite(&id, *record, &player);
  return id;
}
}  // namespace

A_AddHpSpArea::~A_AddHpSpArea() { A_AddHpSpArea::Release(); }

void A_AddHpSpArea::Release() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) {
    sprites->DeleteSprite(&mc_areaSprite);
    sprites->DeleteSprite(&mc_smokeSprite);
  }
  mc_areaSprite = mc_smokeSprite = NLSPRITEID(-1);
  A_Core::Release();
}

void A_AddHpSpArea::Init(int16_t column, int16_t row, bool isHp, bool active) {
  Release();
  CreateSeSlots(SE_BLOCK_SLOTS);
  // Set before the early return, so an inactive block keeps its sound slots but has sprite ids of
  // -1, and Tick, Draw and CheckHit all pass it by.
  mc_active = active ? 1 : 0;
  if (!active) return;
  mc_column = column;
  mc_row = row;
  mc_hits = mc_cooldown = 0;
  mc_isHp = isHp ? 1 : 0;
  float world[2];
  TileToWorld(world, column, row);
  mc_x = world[0];
  mc_y = world[1];

  if (GetTextureCtrl()->FindByName(kAreaBank) == nullptr) {
    Release();
    return;
  }
  NdxgS1Type area;
  area.Reset(kAreaGroup);
  area.originX = 16.0f;
  area.originY = 0.0f;
  area.visible = 0;
  mc_areaSprite = MakeSprite(&area, kAreaBank, 0);

  NdxgS1Type smoke;
  smoke.Reset(kSmokeGroup);
  smoke.originX = 32.0f;
  smoke.originY = 16.0f;
  smoke.sourceRect = RECT{0, 0, 64, 64};
  smoke.priority = 800.0f;
  smoke.visible = 0;
  const float* colour = isHp ? kHpSmoke : kSpSmoke;
  for (int i = 0; i < 4; ++i) smoke.color[i] = colour[i];
  mc_smokeSprite = MakeSprite(&smoke, kSmokeBank, -1);

  LoadSe(SE_BREAK, "SE_APPEAR_HPSP_UP");
  LoadSe(SE_HIT, "SE_HIT_HPSP_AREA");
}

void A_AddHpSpArea::Tick() {
  // Ten ticks must pass after a strike before the next one counts, so nine strikes need at least 8
  // x 10 = 80 ticks.
  if (mc_active && mc_cooldown > 0) mc_cooldown -= 1;
}

void A_AddHpSpArea::Draw(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  if (mc_smokeSprite >= 0 && sprites->IsVisible(mc_smokeSprite) && sprites->IsAnimationFinished(mc_smokeSprite))
    sprites->SetVisible(mc_smokeSprite, false);
  // Taken after the finished puff has been hidden, so a broken block stops being placed in the
  // same call. While the puff runs it must still be moved, or it would slide along with the
  // scrolling screen.
  const bool smokeRunning = mc_smokeSprite >= 0 && sprites->IsVisible(mc_smokeSprite);
  if (!smokeRunning && !mc_active) return;
  const float world[2] = {mc_x, mc_y};
  float p[2];
  WorldToSpritePos(p, world, scroll);
  sprites->SetPositionVec(mc_areaSprite, p);
  sprites->SetPositionVec(mc_smokeSprite, p);
  // Must come after the area sprite has been moved, because the voices take their place from it.
  SetSePosByLSprite(mc_areaSprite);
}

void A_AddHpSpArea::CheckHit(A_ItemCtrl* items, A_EffectCtrl* effects, const std::vector<HitQuad>& attacks) {
  if (!mc_active || mc_cooldown > 0) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  std::vector<HitQuad> own;
  sprites->GetHitQuads(own, true, GetHitGroupName(1), mc_areaSprite);
  for (const HitQuad& attack : attacks) {
    for (const HitQuad& block : own) {
      float at[2];
      if (!IntersectHitQuads(at, attack, block)) continue;
      mc_hits += 1;
      mc_cooldown = kHitCooldown;
      // Sixteen units off the block's anchor, which lies on the top edge of the area sprite, so
      // that the flashes appear on its body.
      const float flash[2] = {mc_x, mc_y - 16.0f};
      AddNewEffect<A_Effect_HitHpSpArea01>(effects, flash, -1.0f);
      AddNewEffect<A_Effect_HitHpSpArea02>(effects, flash, -2.0f);
      AddNewEffect<A_Effect_HitVSSlash>(effects, flash, 0.0f);
      if (mc_hits >= kStrikesToBreak) {
        sprites->PlayAnimation(mc_smokeSprite, kSmokeBreak, true, false);
        sprites->SetVisible(mc_smokeSprite, true);
        PlaySe(SE_BREAK, 1.0f);
        RECT source{};
        sprites->GetSourceRect(&source, mc_areaSprite);
        // Half the area's height from the top edge puts the item in the middle of the block: a
        // 32-high cell gives an offset of 16. The rectangle starts zeroed, so without a size the
        // item appears at the anchor itself.
        const float pos[2] = {mc_x, mc_y - float((source.bottom - source.top) / 2)};
        const HpSpUpParam param{mc_column, mc_row};
        // With no item controller, or when the allocation fails, the block still breaks but leaves
        // no item.
        A_Item_SpeHpSpUp* item = items ? new (std::nothrow) A_Item_SpeHpSpUp(mc_isHp ? ITEM_HP_MAX_UP : ITEM_SP_MAX_UP) : nullptr;
        if (item) {
          item->Setup(pos, &param);
          items->Add(item);
        }
        mc_active = 0;
      } else {
        PlaySe(SE_HIT, 1.0f);
      }
      // Leaves both loops after the first meeting pair. The cooldown is tested only on entry, so
      // without this several overlapping quads would count as several strikes in one call.
      return;
    }
  }
}

A_AddHpSpAreaCtrl::~A_AddHpSpAreaCtrl() { Release(); }

bool A_AddHpSpAreaCtrl::Setup(const std::vector<StageItem>& hpList, const std::vector<StageItem>& spList) {
  Release();
  const size_t count = hpList.size() + spList.size();
  if (count == 0) return true;
  mc_blocks = new (std::nothrow) A_AddHpSpArea[count];
  if (mc_blocks == nullptr) return false;
  // Set only once the array exists, so after a failed allocation the count is 0 and the per-frame
  // loops do nothing.
  mc_count = int32_t(count);
  int32_t i = 0;
  for (const std::vector<StageItem>* list : {&hpList, &spList}) {
    for (const StageItem& item : *list) {
      // The list's address tells the kind of block. With 3 HP and 2 SP items, blocks 0 to 2 are HP
      // and 3 to 4 are SP.
      mc_blocks[i++].Init(int16_t(item.x), int16_t(item.y), list == &hpList, item.flag == 0);
    }
  }
  return true;
}

void A_AddHpSpAreaCtrl::Release() {
  for (int32_t i = 0; i < mc_count; ++i) mc_blocks[i].Release();
  delete[] mc_blocks;
  mc_blocks = nullptr;
  mc_count = 0;
}

void A_AddHpSpAreaCtrl::FrameMove() {
  for (int32_t i = 0; i < mc_count; ++i) mc_blocks[i].Tick();
}

void A_AddHpSpAreaCtrl::Draw(const float scroll[2]) {
  for (int32_t i = 0; i < mc_count; ++i) mc_blocks[i].Draw(scroll);
}

void A_AddHpSpAreaCtrl::CheckHit(A_ItemCtrl* items, A_EffectCtrl* effects, const std::vector<HitQuad>& attacks) {
  if (attacks.empty()) return;
  // The limit of one strike a call holds for each block on its own, so one wide attack can strike
  // several blocks in the same frame.
  for (int32_t i = 0; i < mc_count; ++i) mc_blocks[i].CheckHit(items, effects, attacks);
}
