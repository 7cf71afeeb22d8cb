/*
 * Places and plays one sword swing beside the player. Create loads the slash sprite and its two
 * sounds, hidden at first. Each frame Update takes the player's position and facing and adds the
 * table row of the swing's direction, then UpdateScreenPos turns the sprite and shows it, so
 * Update has to come first. The swing has no timer of its own: IsFinished reads the end of the
 * sprite's animation.
 */
#include "A_Obj_Player_Atk.h"

#include <algorithm>

#include "A_Obj_Player.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "ObjectKind.h"

// The rows mirror each other around the forward row: dy lies 38 and 62 pixels above and below -24,
// with angles of 40 and 80 degrees to either side. The order is that of PlayerAtkParam::direction.
const SwordOffset SwordOffsetTable[5] = {{14.0f, -86.0f, 1.3962634f},
                                         {42.0f, -62.0f, 0.6981317f},
                                         {56.0f, -24.0f, 0.0f},
                                         {42.0f, 14.0f, -0.6981317f},
                                         {14.0f, 38.0f, -1.3962634f}};

namespace {
const char kBank[] = "COMM_MC_PC_ATK";
const int32_t kSpriteGroup = 19;
const int32_t kAnimationGroup = 20;
const int32_t kForward = 2;

const SwordOffset& Row(int32_t direction) { return SwordOffsetTable[std::clamp(direction, 0, 4)]; }
}  // namespace

A_Obj_Player_Atk::A_Obj_Player_Atk() : A_ObjectBase(OBJ_SWORD, 32, 32) {}

A_Obj_Player_Atk::~A_Obj_Player_Atk() { A_ObjectBase::Release(); }

A_ObjectBase* A_Obj_Player_Atk::GetOwner() { return mc_owner; }

bool A_Obj_Player_Atk::Create(const void* spawn) {
  const PlayerAtkParam* p = static_cast<const PlayerAtkParam*>(spawn);
  Release();
  CreateSeSlots(2);
  mc_owner = p->owner;
  mc_direction = std::clamp(p->direction, 0, 4);
  mc_attack = p->attack;
  NdxgS1Type record;
  record.Reset(kSpriteGroup);
  record.imageSet = GetTextureCtrl()->FindByName(kBank);
  record.originX = record.originY = 32.0f;
  record.sourceRect = RECT{0, 0, 64, 64};
  record.priority = 1000.0f;
  record.renderState.srcBlend = record.renderState.destBlend = 2;
  // Stays hidden until UpdateScreenPos has placed and turned it; otherwise it could show at a
  // position not yet set.
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(kAnimationGroup, GetAniCtrl(), kBank);
  player.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &player);
  LoadSe(0, "SE_SWORD");
  LoadSe(1, "SE_SWORDHIT1");
  PlaySe(0, 1.0f);
  return true;
}

void A_Obj_Player_Atk::Update(const A_MapCtrl*, const void* context) {
  const PlayerFollow* f = static_cast<const PlayerFollow*>(context);
  mc_followX = f->x;
  mc_followY = f->y;
  mc_facing = f->facing;
  const SwordOffset& row = Row(mc_direction);
  // Only dx is mirrored. For direction 1 and a player at (100, 200), facing +x gives (142, 138)
  // and facing the other way gives (58, 138).
  mc_x = row.dx * (mc_facing != 0 ? 1.0f : -1.0f) + mc_followX;
  mc_y = row.dy + mc_followY;
}

void A_Obj_Player_Atk::UpdateScreenPos(const float scroll[2]) {
  A_ObjectBase::UpdateScreenPos(scroll);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  // The forward row's angle is 0, so it needs no turn. A mirrored swing turns the opposite way,
  // hence the sign change.
  if (mc_direction != kForward) sprites->SetAngle(mc_sprite, Row(mc_direction).angle * (mc_facing != 0 ? 1.0f : -1.0f));
  SetFacing(mc_facing);
  SetVisible(true);
}

void A_Obj_Player_Atk::PlayHitSound() { PlaySe(1, 1.0f); }

bool A_Obj_Player_Atk::IsFinished() {
  const NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  return !sprites->HasAnimation(mc_sprite) || sprites->IsAnimationFinished(mc_sprite);
}
