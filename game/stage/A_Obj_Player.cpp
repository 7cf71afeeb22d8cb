/*
 * Runs the player character and the parts that follow it: weapon overlay, trail, confusion marker
 * and HP bar. Update dispatches on mc_state to control, clear sequence or dying, and
 * UpdateScreenPos then carries the resulting world position to the sprites, the bars and the sound
 * listener. The animation playing on the body sprite doubles as state, since it decides whether
 * keys are obeyed, and the overlay's animation likewise decides whether an attack may start. HP
 * changes pass through CheckDeath, which starts the dying sequence that finally raises mc_down.
 */
#include "A_Obj_Player.h"

#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "A_ActiveBarCtrl.h"
#include "A_MapCtrl.h"
#include "A_OtherSelfCtrl.h"
#include "A_StateEffectCtrl.h"
#include "CommParam.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Input/NdxiButtons.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "ObjectKind.h"
#include "TileMove.h"

namespace {
const char kBodyBank[] = "COMM_MC_PLAYER_VESKO";
const char kOverlayBank[] = "COMM_MC_PC_VS";
const int32_t kBodyGroup = 16;
const int32_t kDyingGroup = 17;
const int32_t kMarkerGroup = 19;
const int32_t kAnimationGroup = 20;
const int32_t kOverlayRest = 0;
const int32_t kOverlaySlash = 1;
const int32_t kTrailGhosts = 2;
const int32_t kTrailFramesApart = 4;
const float kBelowMapMargin = 240.0f;
// The dying body drops out of the sequence this far below the screen's lower edge (sprite space).
const float kDyingExitY = -128.0f;

// Indexed by sound slot: Create loads entry n into slot n, so the order here must match the SE_
// slot constants passed to PlaySe.
const char* const kSeNames[SE_SLOT_COUNT] = {"SE_FOOT",          "SE_JUMP",           "SE_GETITEM_DEF",
                                             "SE_GETKEY",        "SE_BEGIN_INVINCIBLE", "SE_END_INVINCIBLE",
                                             "SE_GETCOIN",       "SE_HP_RECOVERY",    "SE_SP_RECOVERY",
                                             "SE_HPSPMAXUP",     "SE_TRAIHIT1"};

// The table the player reads while it may not act: every key released.
NdxiVirtualButtonType* const* ReleasedKeys() {
  // All entries share one button with static storage, which starts zeroed and is not written here.
  // Held and Pushed also accept null entries.
  static NdxiVirtualButtonType none;
  static NdxiVirtualButtonType* const table[PLAYER_KEY_COUNT] = {&none, &none, &none, &none, &none, &none,
                                                                 &none, &none, &none, &none, &none, &none,
                                                                 &none, &none, &none, &none, &none};
  return table;
}

// The poses in which keys are obeyed. Playing a different one on the body, such as
// PLAYER_POSE_OPERATE, locks the controls through CanControl.
bool IsControlPose(int32_t pose) {
  return pose == PLAYER_POSE_RUN || pose == PLAYER_POSE_STAND || pose == PLAYER_POSE_AIR ||
         pose == PLAYER_POSE_DASH || pose == PLAYER_POSE_DASH_AIR;
}

bool Held(NdxiVirtualButtonType* const* keys, int32_t key) { return keys[key] && keys[key]->held; }
bool Pushed(NdxiVirtualButtonType* const* keys, int32_t key) { return keys[key] && keys[key]->pushed; }

// A sprite record of a bank's image set with an animation player on the same bank.
NLSPRITEID MakeAnimatedSprite(NdxgS1Type* record, const char* bank, int32_t animation) {
  // This writes into the caller's record; Create relies on it when it hands the same body record
  // to the trail.
  record->imageSet = GetTextureCtrl()->FindByName(bank);
  NAniPlayerCtrl player;
  player.Initialize(kAnimationGroup, GetAniCtrl(), bank);
  player.Play(animation, true, false);
  NLSPRITEID id;
  GetWorldSpriteCtrl()->CreateSprite(&id, *record, &player);
  return id;
}
}  // namespace

A_Obj_Player::A_Obj_Player() : A_ObjectBase(OBJ_PLAYER, 24, 60) {}

A_Obj_Player::~A_Obj_Player() { A_Obj_Player::Release(); }

bool A_Obj_Player::Create(const void* spawn) {
  const PlayerSpawnParam* p = static_cast<const PlayerSpawnParam*>(spawn);
  // Drops whatever an earlier Create built. The failure paths below also call Release, so a false
  // return leaves no half-built parts behind.
  Release();
  CreateSeSlots(SE_SLOT_COUNT);
  mc_comm = p->comm;
  InitPlayerStatus(&mc_status, p->comm, p->stage);
  mc_confusionFrames = mc_invincibleFrames = 0;
  mc_poweredUp = 0;

  NdxgS1Type body;
  body.Reset(kBodyGroup);
  body.originX = 32.0f;
  body.sourceRect = RECT{0, 0, 64, 64};
  body.priority = GetObjectDepthBase();
  mc_sprite = MakeAnimatedSprite(&body, kBodyBank, PLAYER_POSE_STAND);

  mc_trail = new (std::nothrow) A_OtherSelfCtrl();
  if (mc_trail == nullptr) {
    Release();
    return false;
  }
  // Must come after MakeAnimatedSprite, which filled in body's image set.
  mc_trail->Init(body, kTrailGhosts, kTrailFramesApart);

  NdxgS1Type overlay;
  overlay.Reset(kBodyGroup);
  overlay.originX = 97.0f;
  overlay.originY = 8.0f;
  overlay.sourceRect = RECT{0, 0, 128, 64};
  overlay.priority = GetObjectDepthBase() + 0.1f;
  overlay.renderState.filter = 2;
  mc_overlaySprite = MakeAnimatedSprite(&overlay, kOverlayBank, kOverlayRest);

  mc_penaltyMarker = new (std::nothrow) A_StateEffectCtrl();
  if (mc_penaltyMarker == nullptr) {
    Release();
    return false;
  }
  mc_penaltyMarker->Create(kMarkerGroup, "COMM_EFF_PENALTY", 60.0f, GetObjectDepthBase() - 1.0f);

  mc_hpBar = new (std::nothrow) A_ActiveBarCtrl();
  if (mc_hpBar == nullptr) {
    Release();
    return false;
  }
  mc_hpBar->Init(p->group, 0.0f, GetHpBarDepthBase() - 1000.0f, 0);
  // Needs the HP that InitPlayerStatus set above.
  mc_hpBar->SetValue(mc_status.hp);

  for (int32_t slot = 0; slot < SE_SLOT_COUNT; ++slot) LoadSe(slot, kSeNames[slot]);
  return true;
}

void A_Obj_Player::Release() {
  // The sprite controller may already be gone, so it is checked first. Handles and pointers are
  // reset afterwards, which lets Release run again from Create or the destructor.
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) sprites->DeleteSprite(&mc_overlaySprite);
  mc_overlaySprite = NLSPRITEID(-1);
  delete mc_hpBar;
  mc_hpBar = nullptr;
  delete mc_penaltyMarker;
  mc_penaltyMarker = nullptr;
  delete mc_trail;
  mc_trail = nullptr;
  A_ObjectBase::Release();
}

void A_Obj_Player::ShowHpBar() {
  if (mc_hpBar) mc_hpBar->Show();
}

int32_t A_Obj_Player::GetBlinkFrames() { return GetPlayerBlinkFrames(); }

bool A_Obj_Player::AddHp(int32_t delta, bool mayDie, A_ItemCtrl*) {
  // A dying player loses no more HP.
  if (delta >= 0 || mc_state != PLAYER_STATE_DYING) {
    // The sum is made in 64 bits, so a huge delta saturates instead of overflowing.
    mc_status.hp = int32_t(std::clamp<int64_t>(int64_t(mc_status.hp) + delta, INT32_MIN, INT32_MAX));
  }
  // CheckDeath raises a negative result to 0; a living player is capped at hpMax instead. With hp
  // 30 and hpMax 100, +90 gives 120, then 100, while -50 gives -20, then 0. With mayDie false the
  // HP can still reach 0, but the dying sequence does not start.
  if (!CheckDeath(mayDie)) mc_status.hp = std::min(mc_status.hp, mc_status.hpMax);
  return mc_status.hp > 0;
}

bool A_Obj_Player::CheckDeath(bool startSequence) {
  if (mc_status.hp > 0) return false;
  mc_status.hp = 0;
  // The state test keeps repeated calls from restarting a sequence that is already running.
  if (startSequence && mc_state != PLAYER_STATE_DYING) prvStartDying();
  return true;
}

void A_Obj_Player::Kill() {
  if (mc_status.hp <= 0) return;
  mc_status.hp = 0;
  CheckDeath(true);
}

bool A_Obj_Player::FellBelowMap(const StageMapGrid* map) const {
  int32_t rows = 0, chipH = 0;
  map->GetGridSize(nullptr, &rows);
  map->GetChipSize(nullptr, &chipH);
  // With 20 rows of 32-pixel chips the limit is 640 + 240 = 880, and y has to exceed it.
  return mc_y > float(rows * chipH) + kBelowMapMargin;
}

int32_t A_Obj_Player::GetAttack() {
  const int32_t v = mc_status.statRow ? mc_status.statRow->attack : 0;
  return mc_poweredUp ? PoweredUpAttack(v) : v;
}

int32_t A_Obj_Player::GetDefense() {
  const int32_t v = mc_status.statRow ? mc_status.statRow->defense : 0;
  return mc_poweredUp ? PoweredUpDefense(v) : v;
}

int32_t A_Obj_Player::GetEvasion() {
  const int32_t v = mc_status.statRow ? mc_status.statRow->evasion : 0;
  return mc_poweredUp ? PoweredUpEvasion(v) : v;
}

bool A_Obj_Player::IsFinished() { return mc_status.hp <= 0; }

void A_Obj_Player::SetConfusion(int32_t frames) {
  // Zero or less is ignored, so this cannot cancel confusion. A positive value replaces the
  // remaining time rather than adding to it: 60 given with 100 left makes 60.
  if (frames <= 0) return;
  PlaySe(SE_END_INVINCIBLE, 0.5f);
  mc_confusionFrames = frames;
}

int32_t A_Obj_Player::prvBodyAnimation() const {
  int32_t animation = PLAYER_POSE_STAND;
  GetWorldSpriteCtrl()->GetAnimationIndex(&animation, mc_sprite);
  return animation;
}

bool A_Obj_Player::CanControl() { return !IsFinished() && IsControlPose(prvBodyAnimation()); }

bool A_Obj_Player::CanAttackPose() {
  if (!CanControl()) return false;
  // An overlay that could not be made counts as at rest.
  int32_t overlay = kOverlayRest;
  GetWorldSpriteCtrl()->GetAnimationIndex(&overlay, mc_overlaySprite);
  return overlay == kOverlayRest;
}

// The slash animation is also the attack lock: CanAttackPose refuses until prvResetWeaponOverlay
// returns the overlay to rest.
void A_Obj_Player::StartSlashOverlay() { GetWorldSpriteCtrl()->PlayAnimation(mc_overlaySprite, kOverlaySlash, true, false); }

bool A_Obj_Player::IsAnimationFinished() const {
  const NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  return !sprites->HasAnimation(mc_sprite) || sprites->IsAnimationFinished(mc_sprite);
}

void A_Obj_Player::HideHpBar() {
  if (mc_hpBar) mc_hpBar->Hide();
}

void A_Obj_Player::Update(const A_MapCtrl* map, const void* context) {
  // The context is an array of pointers whose first entry is the key table; a null context means
  // no keys.
  const void* const* c = static_cast<const void* const*>(context);
  switch (mc_state) {
    case PLAYER_STATE_CONTROL: {
      NdxiVirtualButtonType* const* keys = c ? static_cast<NdxiVirtualButtonType* const*>(c[0]) : nullptr;
      // Locked controls swap the keys, not the step itself, so gravity, collision and animation go
      // on while the player may not act.
      if (keys == nullptr || !CanControl()) keys = ReleasedKeys();
      prvUpdateControl(keys, map);
      break;
    }
    case PLAYER_STATE_CLEAR:
      prvUpdateClearSequence();
      break;
    case PLAYER_STATE_DYING:
      prvUpdateDying();
      break;
    default:
      break;
  }
  // Runs after the state step, so a slash is also cut short when that step has left the control
  // state.
  prvResetWeaponOverlay();
  UpdateBlink();
  if (mc_poweredUp && (IsFinished() || mc_exitReleased)) mc_poweredUp = 0;
  // Counted down after the control step, so a value of 1 still affects one whole step.
  if (mc_confusionFrames > 0) mc_confusionFrames -= 1;
}

void A_Obj_Player::prvProbe(float v[2], const StageMapGrid* map) const {
  // Works on a copy of the position: v goes in as the wanted move and comes back as what the tiles
  // allow, while the player stays put.
  const float pos[2] = {mc_x, mc_y};
  MoveWithTileCollision(nullptr, v, map, pos, TileBody{mc_hitW, mc_hitH, true}, true, false);
}

void A_Obj_Player::prvUpdateControl(NdxiVirtualButtonType* const* keyTable, const StageMapGrid* map) {
  const PlayerKeys keys{Held(keyTable, PLAYER_KEY_LEFT),  Pushed(keyTable, PLAYER_KEY_LEFT),
                        Held(keyTable, PLAYER_KEY_RIGHT), Pushed(keyTable, PLAYER_KEY_RIGHT),
                        Held(keyTable, PLAYER_KEY_JUMP),  Pushed(keyTable, PLAYER_KEY_JUMP)};
  const uint8_t* owned = mc_status.progress ? mc_status.progress->ability : nullptr;
  const PlayerAbilities abilities{owned && owned[0], owned && owned[1], owned && owned[2]};
  const bool confused = mc_confusionFrames > 0;

  // Saved before the probe overwrites mc_onGround, so that landing can be told from standing.
  const bool wasOnGround = mc_onGround != 0;
  float v[2] = {0.0f, 1.0f};
  prvProbe(v, map);
  // Asks for one pixel downward; if practically nothing is left of it, there is floor directly
  // below.
  mc_onGround = std::fabs(v[1]) < 0.0001f ? 1 : 0;
  if (mc_onGround) {
    // Drops the fraction so that the body rests on a whole pixel, for example 415.7 becomes 415.
    mc_y = std::trunc(mc_y);
    if (!wasOnGround) prvPlayFootstep(false, false);
  }

  // Both steps use the ground state probed above. It is not refreshed after the move, so the step
  // that starts a jump still chooses a ground pose and the air pose follows one step later.
  if (StepPlayerVertical(&mc_motion, keys, abilities, mc_onGround != 0)) PlaySe(SE_JUMP, 1.0f);
  bool dashing = StepPlayerHorizontal(&mc_motion, keys, abilities, mc_onGround != 0, confused);

  float move[2] = {PlayerMoveX(mc_motion, confused), mc_motion.vy};
  uint8_t blocked[2];
  const float pos[2] = {mc_x, mc_y};
  MoveWithTileCollision(blocked, move, map, pos, TileBody{mc_hitW, mc_hitH, true}, true, false);
  // Needs move[0] as the collision left it, so it cannot run before the move is resolved.
  dashing = EndDashAtWall(&mc_motion, abilities, dashing, move[0]);
  float moved[2] = {mc_x, mc_y};
  ApplyMove(moved, move, blocked);
  SetPos(moved);
  prvChooseAnimation(move, keys, dashing);

  float up[2] = {0.0f, -1.0f};
  prvProbe(up, map);
  // Less than a full pixel free above counts as a ceiling: -0.4 truncates to 0, -1.0 does not. The
  // jump counter is then set to its limit and vertical speed cleared, so the rise does not carry
  // on against the ceiling.
  if (std::trunc(up[1]) == 0.0f) {
    mc_motion.jumpFrames = kJumpThrustFrames;
    mc_motion.vy = 0.0f;
  }
  if (mc_motion.vx != 0.0f) {
    float side[2] = {mc_motion.vx < 0.0f ? -1.0f : 1.0f, 0.0f};
    prvProbe(side, map);
    // Speed is dropped at a wall before the footstep call below, which stays silent when vx is 0.
    if (std::trunc(side[0]) == 0.0f) mc_motion.vx = 0.0f;
  }
  if (keys.leftHeld || keys.rightHeld) prvPlayFootstep(true, dashing);
}

void A_Obj_Player::prvChooseAnimation(const float move[2], const PlayerKeys& keys, bool dashing) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const bool moving = keys.leftHeld || keys.rightHeld;
  const int32_t cur = prvBodyAnimation();
  // Tests the move after collision, so holding a key against a wall shows the standing pose.
  const bool running = std::fabs(move[0]) > 0.001f && moving;
  int32_t target;
  if (!mc_onGround)
    target = dashing ? PLAYER_POSE_DASH_AIR : PLAYER_POSE_AIR;
  else if (cur == PLAYER_POSE_OPERATE && !IsAnimationFinished())
    target = PLAYER_POSE_OPERATE;  // the operate pose plays out
  else
    target = running ? (dashing ? PLAYER_POSE_DASH : PLAYER_POSE_RUN) : PLAYER_POSE_STAND;
  // Playing the current pose again would restart it on each step and freeze it near its first
  // frame.
  if (target != cur) sprites->PlayAnimation(mc_sprite, target, true, false);

  // No direction key keeps the facing, confused or not; a held key turns the other way while confused.
  if (!moving) return;
  // Left wins when both keys are held.
  int32_t dir = keys.leftHeld ? 0 : 1;
  if (mc_confusionFrames > 0) dir = 1 - dir;
  SetFacing(dir);
}

void A_Obj_Player::prvPlayFootstep(bool moving, bool dashing) {
  // Landing: the sound plays at once, and the counter starts at 1 so that walking steps continue
  // from it.
  if (!moving) {
    mc_stepCounter = 1;
    PlaySe(SE_FOOT, 1.0f);
    return;
  }
  if (!mc_onGround || mc_motion.vx == 0.0f) {
    mc_stepCounter = 0;
    return;
  }
  float pitch = 1.0f;
  if (StepFootstep(&mc_stepCounter, dashing, &pitch)) PlaySe(SE_FOOT, pitch);
}

void A_Obj_Player::prvResetWeaponOverlay() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  int32_t overlay = kOverlayRest;
  if (!sprites->GetAnimationIndex(&overlay, mc_overlaySprite) || overlay != kOverlaySlash) return;
  if (sprites->IsAnimationFinished(mc_overlaySprite) || mc_state != PLAYER_STATE_CONTROL) {
    sprites->PlayAnimation(mc_overlaySprite, kOverlayRest, true, false);
  }
}

void A_Obj_Player::UpdateScreenPos(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  // Three coordinate systems are in use: the HP bar takes the scroll-relative position, the
  // sprites and the marker take sprite space, and the trail takes world position plus scroll.
  const float rel[2] = {mc_x - scroll[0], mc_y - scroll[1]};
  float p[2];
  ScreenToSpritePos(p, rel);
  p[1] -= 1.0f;
  sprites->SetPositionVec(mc_sprite, p);
  if (NdxSoundMemory* sound = GetSoundMemory()) {
    const D3DXVECTOR3 listener(p[0], -p[1], -300.0f);
    sound->SetListenerPosition(&listener);
  }
  // Comes before the marker update, which appears only while the weapon overlay is meant to be
  // shown.
  const bool shown = prvUpdateWeaponOverlay(p);
  if (mc_penaltyMarker) mc_penaltyMarker->Update(p, mc_confusionFrames > 0 && shown);
  if (mc_hpBar) mc_hpBar->Update(rel, mc_status.hp, mc_status.hpMax);
  const float world[2] = {mc_x, mc_y};
  if (mc_trail) mc_trail->Update(scroll, world, mc_sprite);
  SetSePosByLSprite(mc_sprite);
}

bool A_Obj_Player::prvUpdateWeaponOverlay(const float p[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const int32_t cur = prvBodyAnimation();
  NAniPlayerCtrl player;
  const int32_t frame = sprites->GetAnimPlayer(&player, mc_sprite) ? player.GetFrame() : -1;
  // The body bobs a pixel on these cells; the weapon follows.
  const bool bob = (cur == PLAYER_POSE_RUN && frame == 0) || (cur == PLAYER_POSE_DASH && frame == 0) ||
                   (cur == PLAYER_POSE_STAND && frame == 1);
  // Sprite space grows upward, so adding 1 lifts the weapon by a pixel.
  sprites->SetPosition(mc_overlaySprite, p[0], bob ? p[1] + 1.0f : p[1]);
  float priority = 0.0f;
  sprites->GetPriority(&priority, mc_sprite);
  // Taken from the body's present priority, because prvStartDying changes it. The operate pose
  // puts the overlay on the other side of the body.
  sprites->SetPriority(mc_overlaySprite, cur == PLAYER_POSE_OPERATE ? priority - 0.1f : priority + 0.1f);
  const bool shown = IsControlPose(cur) || cur == PLAYER_POSE_STRUCK || cur == PLAYER_POSE_OPERATE;
  float alpha = 0.0f;
  sprites->GetAlpha(&alpha, mc_overlaySprite);
  // Fades by 0.05 per call, so going from hidden to opaque takes about 20 calls.
  sprites->SetAlpha(mc_overlaySprite, shown ? std::min(alpha + 0.05f, 1.0f) : std::max(alpha - 0.05f, 0.0f));
  sprites->SetScale(mc_overlaySprite, GetFacing() == 1 ? 1.0f : -1.0f, 1.0f);
  return shown;
}

void A_Obj_Player::prvStartDying() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  sprites->PlayAnimation(mc_sprite, PLAYER_POSE_STRUCK, true, false);
  sprites->SetGroup(mc_sprite, kDyingGroup);
  sprites->SetPriority(mc_sprite, 0.0f);
  // Negative is upward in world space, so the body hops before it falls.
  mc_dyingVy = -8.0f;
  mc_dyingStep = mc_dyingCounter = 0;
  mc_down = 0;
  mc_state = PLAYER_STATE_DYING;
}

void A_Obj_Player::prvUpdateDying() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  switch (mc_dyingStep) {
    case 0:
      // The struck pose holds for 30 calls, and the 31st starts the hop.
      if (++mc_dyingCounter > 30) {
        sprites->PlayAnimation(mc_sprite, PLAYER_POSE_DYING, true, false);
        mc_dyingStep = 1;
        mc_dyingCounter = 0;
      }
      break;
    case 1: {
      // A body without a sprite reads as off the screen, so the sequence still ends.
      float sx = 0.0f, sy = -std::numeric_limits<float>::infinity();
      // Reads the position that UpdateScreenPos last wrote, so that must keep running during the
      // sequence or the body would not be seen to leave the screen.
      if (!sprites->GetPosition(&sx, &sy, mc_sprite)) sy = -std::numeric_limits<float>::infinity();
      if (sy >= kDyingExitY) {
        // Moves y directly with no tile collision, so the body drops through floors. From -8.0 at
        // 0.3 a call, the speed turns positive on the 27th call, which switches to the falling
        // pose.
        mc_y += mc_dyingVy;
        mc_dyingVy += 0.3f;
        if (mc_dyingVy > 0.0f && prvBodyAnimation() != PLAYER_POSE_FALLING) {
          sprites->PlayAnimation(mc_sprite, PLAYER_POSE_FALLING, true, false);
        }
      } else {
        if (mc_comm) mc_comm->savedSecond = -1;
        mc_dyingStep = 2;
        mc_dyingCounter = 0;
      }
      break;
    }
    default:
      // Reached one call after the body left the screen, once savedSecond has been reset.
      mc_down = 1;
      break;
  }
}
