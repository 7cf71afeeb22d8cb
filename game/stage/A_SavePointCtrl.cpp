/*
 * Places the stage's save points, draws them under the current scroll and switches which one is
 * lit. Setup builds an array with one point per item, and every point owns its sprite. The
 * controller stores no lit index: the lit state exists only as the animation playing on each
 * sprite, and Activate hands the chosen tile and facing to its caller to keep.
 */
#include "A_SavePointCtrl.h"

#include <new>

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "GameSound.h"
#include "GameSprite.h"

namespace {
const char kSavePointName[] = "GM_SAVE_POINT";
const int32_t kDeviceGroup = 16;
}  // namespace

A_SavePoint::~A_SavePoint() { Release(); }

bool A_SavePoint::Init(bool facing, int16_t column, int16_t row, float depth, bool lit) {
  Release();
  mc_facing = facing ? 1 : 0;
  mc_column = column;
  mc_row = row;
  // The tile is turned into a world position once; Draw only has to apply the scroll.
  TileToWorld(mc_position, column, row);
  NdxgS1Type r;
  r.Reset(kDeviceGroup);
  r.originX = 64.0f;
  r.originY = 6.0f;
  r.priority = depth;
  r.visible = 1;
  // LIT and UNLIT double as animation indices of the sprite bank, so their values must match its
  // order.
  mc_sprite = CreateDeviceSprite(&r, kSavePointName, lit ? LIT : UNLIT);
  return true;
}

void A_SavePoint::SetAnimation(int32_t index) { GetWorldSpriteCtrl()->PlayAnimation(mc_sprite, index, true, false); }

void A_SavePoint::Draw(const float scroll[2]) {
  float p[2];
  WorldToSpritePos(p, mc_position, scroll);
  GetWorldSpriteCtrl()->SetPositionVec(mc_sprite, p);
}

bool A_SavePoint::GetQuads(std::vector<NdxgSHitQuadType>& out) {
  out.clear();
  return GetWorldSpriteCtrl()->GetHitQuads(out, true, GetHitGroupName(0), mc_sprite);
}

void A_SavePoint::Release() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_sprite);
  // Release runs again from the destructor, so the id must not keep naming a deleted sprite.
  mc_sprite = NLSPRITEID(-1);
}

A_SavePointCtrl::~A_SavePointCtrl() { Release(); }

bool A_SavePointCtrl::Setup(const std::vector<StageItem>& list2, const int32_t respawn[2], float depth) {
  Release();
  // A stage without save points is a success, with no array and a count of 0.
  if (list2.empty()) return true;
  mc_points = new (std::nothrow) A_SavePoint[list2.size()];
  if (mc_points == nullptr) return false;
  // Set only once the array exists, so a failed allocation leaves a count of 0 and the loops do
  // nothing.
  mc_count = int32_t(list2.size());
  for (int32_t i = 0; i < mc_count; ++i) {
    const StageItem& item = list2[size_t(i)];
    const int16_t column = int16_t(item.x), row = int16_t(item.y);
    const bool lit = column == respawn[0] && row == respawn[1];
    mc_points[i].Init(item.value != 0, column, row, depth, lit);
  }
  return true;
}

void A_SavePointCtrl::Release() {
  delete[] mc_points;  // each point deletes its sprite
  mc_points = nullptr;
  mc_count = 0;
}

void A_SavePointCtrl::Draw(const float scroll[2]) {
  for (int32_t i = 0; i < mc_count; ++i) mc_points[i].Draw(scroll);
}

A_SavePoint* A_SavePointCtrl::GetPoint(int32_t index) {
  return index >= 0 && index < mc_count ? &mc_points[index] : nullptr;
}

// A valid index replaces the contents of out; an invalid one leaves them as they were.
void A_SavePointCtrl::GetQuads(std::vector<NdxgSHitQuadType>& out, int32_t index) {
  if (A_SavePoint* point = GetPoint(index)) point->GetQuads(out);
}

// An index outside the array changes nothing: both outputs keep their values and no sound plays.
void A_SavePointCtrl::Activate(uint8_t* facingOut, int32_t tileOut[2], int32_t index) {
  A_SavePoint* chosen = GetPoint(index);
  if (chosen == nullptr) return;
  // Every point is set, so the one lit before goes out without having to be remembered.
  for (int32_t i = 0; i < mc_count; ++i) mc_points[i].SetAnimation(i == index ? A_SavePoint::LIT : A_SavePoint::UNLIT);
  *facingOut = chosen->GetFacing();
  tileOut[0] = chosen->GetColumn();
  tileOut[1] = chosen->GetRow();
  PlaySe(GetSoundMemory(), "SE_SAVE_POS", 1.0f);
}
