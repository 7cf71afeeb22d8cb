/*
 * Drives an enemy through its life states and keeps its body sprite, smoke, HP bar and ghost trail
 * in step with them. Update is the state machine; it calls the hooks Act, UpdateDying, CanRespawn
 * and, through BeginAppear, Respawn, which derived enemies supply or override. AddHp is what sends
 * an enemy into dying. UpdateScreenPos turns the world position into sprite positions, and the
 * figures of each kind are read through ParamOf and StatsOf.
 */
#include "A_Obj_EnemyBase.h"

#include <new>

#include "A_ActiveBarCtrl.h"
#include "A_OtherSelfCtrl.h"
#include "Base/NRandom.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "EnemyDrop.h"
#include "EnemyTables.h"
#include "GameBalance.h"
#include "GameCommon.h"
#include "GameServices.h"

namespace {
// The smoke's appear animation covers the enemy until this cell.
const int32_t kAppearCell = 12;
const char kSmokeBank[] = "COMM_MC_EN_SMOKE";
const int32_t kHpBarColourRow = 2;

// An unknown kind gets a zeroed record, so callers, the constructor's base initialiser among them,
// can read fields without a null check. The record is static, so the reference stays valid.
const ObjectKindParam& ParamOf(int32_t kind) {
  static const ObjectKindParam kNone = {};
  const ObjectKindParam* p = GetObjectKindParam(kind);
  return p ? *p : kNone;
}
const ObjectKindStats& StatsOf(int32_t kind) {
  static const ObjectKindStats kNone = {};
  const ObjectKindStats* s = GetObjectKindStats(kind);
  return s ? *s : kNone;
}
}  // namespace

// Starts dead with the timer at 0, so the first Update makes the enemy appear unless CreateSmoke
// has set a delay or CanRespawn refuses. The far-off last screen position forces the first
// placement of the sprite.
A_Obj_EnemyBase::A_Obj_EnemyBase(int32_t kind)
    : A_ObjectBase(kind, ParamOf(kind).hitW, ParamOf(kind).hitH),
      mc_lastScreenPos{-99999.0f, -99999.0f},
      mc_smokePos{-1.0f, -1.0f},
      mc_appliedAngle(0.0f),
      mc_respawnTimer(0),
      mc_smokeSprite(-1),
      mc_smokeShown(0),
      mc_hp(0),
      mc_angle(0.0f),
      mc_lifeState(ENEMY_DEAD),
      mc_attackRequest(0) {}

A_Obj_EnemyBase::~A_Obj_EnemyBase() { A_Obj_EnemyBase::Release(); }

// Pointers are nulled after deletion, so the destructor can run this again after an explicit
// release.
void A_Obj_EnemyBase::Release() {
  delete mc_hpBar;
  mc_hpBar = nullptr;
  delete mc_afterimage;
  mc_afterimage = nullptr;
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_smokeSprite);
  A_ObjectBase::Release();
}

void A_Obj_EnemyBase::ShowHpBar() {
  if (mc_hpBar) mc_hpBar->Show();
}

int32_t A_Obj_EnemyBase::GetBlinkFrames() { return ParamOf(mc_kind).blinkFrames; }
int32_t A_Obj_EnemyBase::GetAttack() { return StatsOf(mc_kind).attack; }
int32_t A_Obj_EnemyBase::GetDefense() { return StatsOf(mc_kind).defense; }
int32_t A_Obj_EnemyBase::GetEvasion() { return StatsOf(mc_kind).evasion; }
bool A_Obj_EnemyBase::IsFinished() { return mc_lifeState == ENEMY_DEAD; }
void A_Obj_EnemyBase::PlayHitSound() { PlaySe(1, 1.0f); }

// Returns true while the enemy lives on. With mayDie false it survives even below zero: 5 HP and a
// delta of -8 leave -3 and true. HP is not capped at the maximum here.
bool A_Obj_EnemyBase::AddHp(int32_t delta, bool mayDie, A_ItemCtrl* items) {
  mc_hp += delta;
  if (!mayDie || mc_hp > 0) return true;
  if (items != nullptr) DropItem(items);
  if (mc_hpBar) mc_hpBar->Hide();
  // Only marks the death; the next Update starts the dying step.
  mc_lifeState = ENEMY_DYING;
  return false;
}

// False means there is no death animation, so Update goes on to the vanish smoke in the first
// dying step.
bool A_Obj_EnemyBase::UpdateDying(const A_MapCtrl*, const EnemyStepContext*) { return false; }

// A blinking enemy is held still unless its flags let it act while blinking. The base ignores the
// player's position.
bool A_Obj_EnemyBase::CanAct(const float*) { return (mc_flags & OBJF_ACT_BLINKING) != 0 || mc_blinking == 0; }

// Only a negative x flips the sprite; a purely vertical direction leaves it unflipped, and null
// keeps the current facing.
void A_Obj_EnemyBase::Face(const float dir[2]) {
  if (dir != nullptr) GetWorldSpriteCtrl()->SetFlipX(mc_sprite, dir[0] < 0.0f);
}

void A_Obj_EnemyBase::DropItem(A_ItemCtrl* items) {
  // A negative code means no drop this time.
  const int32_t code = PickDropCode(ParamOf(mc_kind).drop, mc_flags, GetRandom());
  if (code < 0) return;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  RECT source{};
  bool flippedY = false;
  sprites->GetSourceRect(&source, mc_sprite);
  sprites->GetFlipY(&flippedY, mc_sprite);
  // Drops at half the current cell's height above the enemy's y: a 48-pixel cell at y 200 gives
  // 176. An upside-down sprite drops at y itself.
  const float pos[2] = {mc_x, flippedY ? mc_y : mc_y - float(int32_t(source.bottom - source.top) >> 1)};
  DropEnemyItem(items, code, pos);
}

bool A_Obj_EnemyBase::CanRespawn() { return true; }
bool A_Obj_EnemyBase::UpdateBossIntro() { return false; }
int32_t A_Obj_EnemyBase::GetShotDirection() const { return -1; }

// Each kind takes a band one unit deep and each index a thousandth within it: kind 12, index 3
// lies 112.004 below the base. Indices have to stay under 999 to keep out of the next kind's band.
float A_Obj_EnemyBase::GetBodyDepth(int32_t subIndex) const {
  return float(double(GetObjectDepthBase()) - 100.0 - double(mc_kind * 1000 + subIndex + 1) * double(0.001f));
}

bool A_Obj_EnemyBase::CreateHpBar(int32_t screenGroup, int32_t subIndex, float yOffset, bool showNow) {
  delete mc_hpBar;
  mc_hpBar = new (std::nothrow) A_ActiveBarCtrl();
  if (!mc_hpBar) return false;
  // Each enemy of a list gets its own depth, later spawns slightly nearer, like the bodies.
  const float depth = float(double(GetHpBarDepthBase()) - double(mc_kind * 1000 + subIndex + 1) * double(0.001f));
  mc_hpBar->Init(screenGroup, yOffset, depth, kHpBarColourRow);
  // Uses the HP of this moment, so mc_hp must be set before a call with showNow. Otherwise Update
  // sets the bar when the enemy appears.
  if (showNow) mc_hpBar->SetValue(mc_hp);
  return true;
}

int32_t A_Obj_EnemyBase::RespawnDelay() { return DrawRespawnDelay(ParamOf(mc_kind).respawnFrames, GetRandom()); }

// Also sets the wait before the first appearance: a drawn delay of 120 becomes 170 with an extra
// 50, but only 30 without an extra.
bool A_Obj_EnemyBase::CreateSmoke(const float offset[2], int32_t extraDelay) {
  mc_respawnTimer = RespawnDelay();
  if (extraDelay > 0) {
    mc_respawnTimer += extraDelay;
  } else {
    mc_respawnTimer >>= 2;
  }
  NdxgS1Type record;
  record.Reset(19);
  record.imageSet = GetTextureCtrl()->FindByName(kSmokeBank);
  record.originX = 32.0f + offset[0];
  record.originY = 32.0f + offset[1];
  record.sourceRect = RECT{0, 0, 64, 64};
  record.priority = 800.0f;
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(kEnemyAnimGroup, GetAniCtrl(), kSmokeBank);
  // Begins as finished, so the hidden smoke does not count as running until an animation is played
  // on it.
  player.SetState(NAniPlayerCtrl::kFinished);
  GetWorldSpriteCtrl()->CreateSprite(&mc_smokeSprite, record, &player);
  return true;
}

// Slot 1 is what PlayHitSound plays and slot 0 what Update plays on death; a null name picks the
// common sound.
void A_Obj_EnemyBase::LoadSounds(const char* hitSound, const char* deathSound) {
  LoadSe(1, hitSound ? hitSound : "SE_ATKHIT1");
  LoadSe(0, deathSound ? deathSound : "SE_ENEMYDIE");
}

// The sprite stays hidden until Update ends the appear state. The record is returned so that
// CreateAfterimage can build matching ghosts.
NdxgS1Type A_Obj_EnemyBase::prvCreateBody(int32_t group, const char* bank, float originX, float originY,
                                          int32_t index) {
  const ObjectKindParam& param = ParamOf(mc_kind);
  NdxgS1Type record;
  record.Reset(group);
  record.imageSet = GetTextureCtrl()->FindByName(bank);
  record.originX = originX;
  record.originY = originY;
  record.sourceRect = RECT{0, 0, param.spriteW, param.spriteH};
  record.priority = GetBodyDepth(index);
  record.visible = 0;
  NAniPlayerCtrl player;
  player.Initialize(kEnemyAnimGroup, GetAniCtrl(), bank);
  player.SetState(NAniPlayerCtrl::kFinished);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &player);
  return record;
}

bool A_Obj_EnemyBase::CreateAfterimage(const NdxgS1Type& body, int32_t ghosts, int32_t framesApart) {
  delete mc_afterimage;
  mc_afterimage = new (std::nothrow) A_OtherSelfCtrl();
  return mc_afterimage != nullptr && mc_afterimage->Init(body, ghosts, framesApart);
}

bool A_Obj_EnemyBase::prvBodyAnimFinished() const { return GetWorldSpriteCtrl()->IsAnimationFinished(mc_sprite); }

int32_t A_Obj_EnemyBase::prvBodyAnim() const {
  // Stays -1 if the lookup writes nothing.
  int32_t animation = -1;
  GetWorldSpriteCtrl()->GetAnimationIndex(&animation, mc_sprite);
  return animation;
}

void A_Obj_EnemyBase::prvPlayBody(int32_t animation) {
  GetWorldSpriteCtrl()->PlayAnimation(mc_sprite, animation, true, false);
}

// Restarts an animation that has finished as well, so calling this each frame keeps a one-shot
// animation repeating.
void A_Obj_EnemyBase::prvKeepPlaying(int32_t animation) {
  if (prvBodyAnim() != animation || prvBodyAnimFinished()) prvPlayBody(animation);
}

// Works only from the dead state and leaves that state unchanged; Update moves it on to appearing.
// Respawn runs first because the smoke is placed where it leaves the enemy.
void A_Obj_EnemyBase::BeginAppear() {
  if (mc_lifeState != ENEMY_DEAD) return;
  Respawn();
  mc_smokePos[0] = mc_x;
  mc_smokePos[1] = mc_y;
  if (mc_smokeSprite >= 0) GetWorldSpriteCtrl()->PlayAnimation(mc_smokeSprite, 0, true, false);
  mc_smokeShown = 1;
  mc_blinkFrames = 0;
  mc_blinking = 0;
}

void A_Obj_EnemyBase::ForceVanish() {
  // Update has no case for this state and BeginAppear accepts only the dead one, so neither brings
  // the enemy back.
  mc_lifeState = ENEMY_GONE;
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->StopAnimation(mc_sprite);
  sprites->SetVisible(mc_sprite, false);
  if (mc_smokeSprite >= 0) {
    sprites->StopAnimation(mc_smokeSprite);
    sprites->SetVisible(mc_smokeSprite, false);
    mc_smokeShown = 0;
  }
  if (mc_hpBar) mc_hpBar->Hide();
}

void A_Obj_EnemyBase::Update(const A_MapCtrl* map, const void* context) {
  const EnemyStepContext* ctx = static_cast<const EnemyStepContext*>(context);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  // Cleared at every step, so a request lasts only until the next Update.
  mc_attackRequest = 0;
  switch (mc_lifeState) {
    case ENEMY_APPEAR: {
      // Waits only while the smoke's appear animation runs short of its cell: a finished, missing or
      // too short animation lets the enemy show rather than keep it hidden for the whole stage.
      NAniPlayerCtrl player;
      if (mc_smokeSprite >= 0 && sprites->GetAnimPlayer(&player, mc_smokeSprite) &&
          player.GetState() == NAniPlayerCtrl::kForward && player.GetFrame() < kAppearCell) {
        return;
      }
      sprites->SetVisible(mc_sprite, true);
      // Act is first called on the following frame; this one only shows the body.
      mc_lifeState = ENEMY_ACTIVE;
      break;
    }
    case ENEMY_ACTIVE:
      if (mc_smokeShown && (mc_smokeSprite < 0 || sprites->IsAnimationFinished(mc_smokeSprite))) mc_smokeShown = 0;
      Act(map, ctx);
      break;
    case ENEMY_DYING:
      if (UpdateDying(map, ctx)) return;
      // Reached once the death animation is over: the smoke takes the enemy's last place as the
      // body is hidden.
      mc_smokePos[0] = mc_x;
      mc_smokePos[1] = mc_y;
      sprites->SetVisible(mc_sprite, false);
      if (mc_smokeSprite >= 0) sprites->PlayAnimation(mc_smokeSprite, 1, true, false);
      mc_smokeShown = 1;
      PlaySe(0, 1.0f);
      mc_lifeState = ENEMY_VANISH;
      break;
    case ENEMY_VANISH:
      if (mc_hpBar) mc_hpBar->Hide();
      if (mc_smokeSprite >= 0 && sprites->IsAnimationFinished(mc_smokeSprite)) return;
      mc_smokeShown = 0;
      mc_respawnTimer = RespawnDelay();
      mc_lifeState = ENEMY_DEAD;
      break;
    case ENEMY_DEAD:
      // A refusal also stops the countdown, which resumes from the same value later.
      if (!CanRespawn()) return;
      // Counts below zero, so a timer of 30 lets 30 steps pass and the enemy appears on the 31st.
      if (--mc_respawnTimer < 0) {
        BeginAppear();
        // Follows BeginAppear so that the bar gets the HP as Respawn left it.
        if (mc_hpBar) mc_hpBar->SetValue(mc_hp);
        mc_lifeState = ENEMY_APPEAR;
      }
      break;
    default:
      break;
  }
}

void A_Obj_EnemyBase::UpdateScreenPos(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const bool bodyShown = sprites->IsVisible(mc_sprite);
  if (bodyShown) {
    const float screen[2] = {mc_x - scroll[0], mc_y - scroll[1]};
    // The sprite is moved only when its screen position has changed, so an enemy at rest under a
    // still camera costs no call.
    if (screen[0] != mc_lastScreenPos[0] || screen[1] != mc_lastScreenPos[1]) {
      float p[2];
      ScreenToSpritePos(p, screen);
      sprites->SetPositionVec(mc_sprite, p);
      mc_lastScreenPos[0] = screen[0];
      mc_lastScreenPos[1] = screen[1];
    }
    if (mc_angle != mc_appliedAngle) {
      sprites->SetAngleDeg(mc_sprite, mc_angle);
      mc_appliedAngle = mc_angle;
    }
    // The bar follows only a visible body; while the body is hidden it gets no new place or value.
    if (mc_hpBar) mc_hpBar->Update(screen, mc_hp, StatsOf(mc_kind).maxHp);
  }
  if (mc_afterimage) {
    const float pos[2] = {mc_x, mc_y};
    mc_afterimage->Update(scroll, pos, mc_sprite);
  }
  if (mc_smokeSprite >= 0) {
    if (mc_smokeShown) {
      // Smoke follows the enemy while the body is hidden, but stays at its last spot once the body
      // shows, so an enemy walking off leaves it behind.
      if (!bodyShown) {
        mc_smokePos[0] = mc_x;
        mc_smokePos[1] = mc_y;
      }
      float p[2];
      WorldToSpritePos(p, mc_smokePos, scroll);
      sprites->SetPositionVec(mc_smokeSprite, p);
    }
    sprites->SetVisible(mc_smokeSprite, mc_smokeShown != 0);
  }
  SetSePosByLSprite(mc_sprite);
}
