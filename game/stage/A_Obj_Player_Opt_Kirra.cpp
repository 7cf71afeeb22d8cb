/*
 * Runs a companion that pops in beside the player, trails after it for a limited time and shrinks
 * away. Update drives the states appear, follow, leave and gone, with mc_phase splitting the
 * appearing and leaving into start, play and finish. UpdateScreenPos then draws the result, adding
 * a bob and an afterimage trail that do not affect the movement. Squash-and-stretch scaling comes
 * from two key sequences built in Create, and a separate shot clock decides when to fire.
 */
#include "A_Obj_Player_Opt_Kirra.h"

#include <cmath>
#include <new>
#include <vector>

#include "A_Obj_Player.h"
#include "A_OtherSelfCtrl.h"
#include "DirectX/Graphics/NAniPlayerCtrl.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameServices.h"
#include "ObjectKind.h"
#include "Util/NActSeqCtrl.h"

namespace {
const char kBank[] = "COMM_MC_PC_OPT_KIRRA";
const int32_t kSpriteGroup = 19;
const int32_t kAnimationGroup = 20;
const int32_t kTrailGhosts = 2;
const int32_t kTrailFramesApart = 4;
const int32_t kAppearSequence = 0, kLeaveSequence = 1;
enum SeSlot : int32_t { KIRRA_SE_IN, KIRRA_SE_OUT, KIRRA_SE_COUNT };

// Squash-and-stretch poses: x and y scale on channels 2 and 3.
const float kPoseScale[5][2] = {{2.0f, 0.0f}, {0.01f, 2.5f}, {1.3f, 0.7f}, {0.7f, 1.4f}, {1.0f, 1.0f}};
// Curves of Interpolate: 1 sine ease-out, 5 cosine ease-in.
const uint32_t kEaseOut = 1, kEaseIn = 5;

// One tween between two poses, with the same curve on both scale channels and no wait, so that
// consecutive steps join without a pause.
NActSeqStepType Step(int32_t from, int32_t to, uint32_t tween, uint32_t curve) {
  NActSeqStepType s;
  s.fromKey = from;
  s.toKey = to;
  s.waitFrames = 0;
  s.tweenFrames = tween;
  s.curve[2] = s.curve[3] = curve;
  return s;
}

// Sets the five poses as keys 0 to 4, which the steps name by number, then chains them into the
// two sequences. Answers false at the first key or sequence that cannot be stored.
bool BuildSequences(NActSeqCtrl* seq) {
  seq->Clear();
  for (int32_t k = 0; k < 5; ++k) {
    NActSeqKeyType key;
    key.channel[2] = kPoseScale[k][0];
    key.channel[3] = kPoseScale[k][1];
    if (!seq->SetKey(k, &key)) return false;
  }
  // From a flat line to a thin column, a squash, a stretch and then normal size: 6 + 6 + 7 + 8 =
  // 27 tween frames.
  const std::vector<NActSeqStepType> appear = {Step(0, 1, 6, kEaseIn), Step(1, 2, 6, kEaseOut),
                                               Step(2, 3, 7, kEaseIn), Step(3, 4, 8, kEaseOut)};
  // The way back in 12 frames, ending on pose 1, whose width of 0.01 leaves almost nothing to see.
  const std::vector<NActSeqStepType> leave = {Step(4, 2, 6, kEaseOut), Step(2, 1, 6, kEaseIn)};
  return seq->SetSequence(kAppearSequence, &appear) && seq->SetSequence(kLeaveSequence, &leave);
}
}  // namespace

A_Obj_Player_Opt_Kirra::A_Obj_Player_Opt_Kirra() : A_ObjectBase(OBJ_COMPANION, 64, 64) {}

// Names its own class because a virtual call in a destructor goes no further down than this class
// anyway. The sequences and the trail are freed here, then the base class releases its part.
A_Obj_Player_Opt_Kirra::~A_Obj_Player_Opt_Kirra() { A_Obj_Player_Opt_Kirra::Release(); }

A_ObjectBase* A_Obj_Player_Opt_Kirra::GetOwner() { return mc_owner; }

// Starts from a full Release, so an object can be created again. If the trail or the sequence
// controller cannot be allocated, everything made so far is released and the answer is false.
bool A_Obj_Player_Opt_Kirra::Create(const void* spawn) {
  Release();
  CreateSeSlots(KIRRA_SE_COUNT);
  mc_owner = static_cast<const CompanionParam*>(spawn)->owner;
  mc_vx = mc_vy = 0.0f;
  // Keeps UpdateScreenPos from showing the sprite before the first Update has given it a position.
  mc_placed = 0;
  mc_state = STATE_APPEAR;
  mc_phase = 0;
  mc_lifeFrames = 0;
  mc_shot = CompanionShotClock();
  ScheduleNextShot();
  mc_followBox = NT_RectType<float>();

  NdxgS1Type record;
  record.Reset(kSpriteGroup);
  record.imageSet = GetTextureCtrl()->FindByName(kBank);
  record.originX = record.originY = 32.0f;
  record.sourceRect = RECT{0, 0, 64, 64};
  record.priority = 700.0f;
  record.visible = 0;
  NAniPlayerCtrl animation;
  animation.Initialize(kAnimationGroup, GetAniCtrl(), kBank);
  animation.Play(0, true, false);
  GetWorldSpriteCtrl()->CreateSprite(&mc_sprite, record, &animation);

  mc_trail = new (std::nothrow) A_OtherSelfCtrl();
  if (mc_trail == nullptr) {
    Release();
    return false;
  }
  // The ghosts are made from the same record as the body, so they share its image, origin and
  // hidden start.
  mc_trail->Init(record, kTrailGhosts, kTrailFramesApart);
  LoadSe(KIRRA_SE_IN, "SE_KIRRA_IN");
  LoadSe(KIRRA_SE_OUT, "SE_KIRRA_OUT");

  mc_sequences = new (std::nothrow) NActSeqCtrl();
  if (mc_sequences == nullptr) {
    Release();
    return false;
  }
  BuildSequences(mc_sequences);
  mc_sequences->CreatePlayer(&mc_appearPlayer, kAppearSequence);
  mc_sequences->CreatePlayer(&mc_leavePlayer, kLeaveSequence);
  return true;
}

// Pointers are set to null after deletion, so this can run repeatedly, as it does at the start of
// Create and again in the destructor.
void A_Obj_Player_Opt_Kirra::Release() {
  if (mc_sequences) mc_sequences->Clear();
  delete mc_sequences;
  mc_sequences = nullptr;
  delete mc_trail;
  mc_trail = nullptr;
  A_ObjectBase::Release();
}

// Without an owner the box is built around the companion's own position.
void A_Obj_Player_Opt_Kirra::prvUpdateFollowBox() {
  float at[2] = {mc_x, mc_y};
  if (mc_owner) mc_owner->GetPos(at);
  // The player's own hit box: 24 x 60.
  mc_followBox = CompanionFollowBox(at[0], at[1], 24, 60);
}

// Advances the scale animation and answers true once it has stopped. The state is read before the
// update, so the end is reported one call after it is reached, and the final pose is still applied
// in that call.
bool A_Obj_Player_Opt_Kirra::prvPlayScale(int32_t handle) {
  // Without its sequences (no memory) the pose ends at once at full size.
  bool stopped = mc_sequences == nullptr || mc_sequences->GetState(handle) == 2;
  if (!stopped) mc_sequences->Update();
  NActSeqKeyType pose;
  pose.channel[2] = pose.channel[3] = 1.0f;
  if (mc_sequences) mc_sequences->GetValues(&pose, handle);
  GetWorldSpriteCtrl()->SetScale(mc_sprite, pose.channel[2], pose.channel[3]);
  return stopped;
}

void A_Obj_Player_Opt_Kirra::Update(const A_MapCtrl*, const void*) {
  switch (mc_state) {
    case STATE_APPEAR:
      if (mc_phase == 0) {
        prvUpdateFollowBox();
        float centre[2];
        GetRectCenter(centre, &mc_followBox);
        const float width = mc_followBox.right - mc_followBox.left;
        const int32_t facing = mc_owner ? mc_owner->GetFacing() : 1;
        // Starts 0.4 of the box width from the centre, on the side the player faces. For a box 100
        // wide centred on 300 that is 340 or 260, just inside the edge.
        mc_x = facing == 1 ? centre[0] + 0.4f * width : centre[0] - 0.4f * width;
        mc_y = centre[1];
        SetFacing(facing);
        if (mc_sequences) mc_sequences->Start(mc_appearPlayer, 0, 1, 1, 0);
        PlaySe(KIRRA_SE_IN, 0.65f);
        mc_phase = 1;
      }
      if (mc_phase == 1) {
        if (prvPlayScale(mc_appearPlayer)) mc_phase = 2;
      } else if (mc_phase == 2) {
        mc_state = STATE_FOLLOW;
        // The lifetime counts from here, so the appearing animation does not shorten it.
        mc_lifeFrames = 0;
        mc_phase = 0;
      }
      break;
    case STATE_FOLLOW:
      prvUpdateFollowBox();
      // Each axis feeds its previous speed back in, so the motion carries over from frame to frame
      // instead of jumping to the player.
      mc_vx = ApproachSpeed(mc_vx, mc_x, mc_followBox.left, mc_followBox.right, 0.13f, 4.8f);
      mc_vy = ApproachSpeed(mc_vy, mc_y, mc_followBox.top, mc_followBox.bottom, 0.16f, 5.0f);
      mc_x += mc_vx;
      mc_y += mc_vy;
      // Five degrees per update makes one full bob in 72 updates.
      mc_bobAngle += 5.0f;
      if (mc_bobAngle >= 360.0f) mc_bobAngle -= 360.0f;
      if (mc_shot.shotFacingFrames > 0) --mc_shot.shotFacingFrames;
      // Leave only changes the state; the leaving animation and its sound start with the next
      // Update.
      if (++mc_lifeFrames == kLifeFrames) Leave();
      break;
    case STATE_LEAVE:
      if (mc_phase == 0) {
        if (mc_sequences) mc_sequences->Start(mc_leavePlayer, 0, 1, 1, 0);
        PlaySe(KIRRA_SE_OUT, 0.8f);
        mc_phase = 1;
      }
      if (mc_phase == 1) {
        if (prvPlayScale(mc_leavePlayer)) mc_phase = 2;
      } else if (mc_phase == 2) {
        mc_phase = 0;
        mc_state = STATE_GONE;
      }
      break;
    default:
      break;
  }
  mc_placed = 1;
}

void A_Obj_Player_Opt_Kirra::UpdateScreenPos(const float scroll[2]) {
  if (!mc_placed) return;
  A_ObjectBase::UpdateScreenPos(scroll);
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  float p[2] = {0.0f, 0.0f};
  // The bob of up to 8 pixels goes on the sprite after the base class has placed it. mc_y stays
  // untouched, so the follow movement does not react to it.
  if (sprites->GetPositionVec(p, mc_sprite)) sprites->SetPosition(mc_sprite, p[0], p[1] + 8.0f * std::sin(mc_bobAngle * 0.017453292f));
  // A companion at rest keeps its facing, and so does one still turned for a shot; otherwise it
  // looks where it moves.
  if (mc_vx != 0.0f && mc_shot.shotFacingFrames <= 0) SetFacing(mc_vx > 0.0f ? 1 : 0);
  SetVisible(true);
  const float world[2] = {mc_x, mc_y};
  // Comes last, so the trail sees the sprite with this frame's position and facing.
  if (mc_trail) mc_trail->Update(scroll, world, mc_sprite);
}

void A_Obj_Player_Opt_Kirra::Leave() {
  // A second call while leaving would reset the phase and start the animation and sound again.
  if (mc_state == STATE_LEAVE) return;
  mc_state = STATE_LEAVE;
  mc_phase = 0;
}

// The clock holds the timing and this class only supplies the random source, both here and when
// the next shot is scheduled.
bool A_Obj_Player_Opt_Kirra::ShouldShoot(uint32_t level) { return mc_shot.ShouldShoot(level, GetRandom()); }

void A_Obj_Player_Opt_Kirra::ScheduleNextShot() { mc_shot.ScheduleNextShot(GetRandom()); }
