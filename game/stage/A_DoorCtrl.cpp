/*
 * Runs the stage's exit: a door, the sign and machine above it, and a washtub that comes out after
 * a wrong answer. The Show and Open calls start an animation, and the caller then polls the
 * matching Is or Update method until it returns true. The last started sign and door animations
 * are remembered and decide what those polls do. A finished wrong answer activates the tub,
 * FrameMove moves it, and RetractWashtub begins its way back; while it is active the door offers
 * no entry area.
 */
#include "A_DoorCtrl.h"

#include "AssetTables.h"
#include "DirectX/Graphics/NdxgSprite.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "GameCommon.h"
#include "GameServices.h"
#include "GameSprite.h"

namespace {
const char kDoorName[] = "GM_EXIT_DOOR";
const char kPartsName[] = "GM_EXIT_DOOR_PATRS";
const char kTubName[] = "GM_TARAI";
const int32_t kDeviceGroup = 16;
const int32_t kTubGroup = 17;
// Numbering starts at 5, so SE_SLOT_COUNT is 9 and slots 0 to 4 are created but stay empty.
enum SeSlot : int32_t { SE_OPENDOOR = 5, SE_MARU, SE_BATSU, SE_MOVE_TARAI_MACHINE, SE_SLOT_COUNT };
const float kMachinePitch = 0.8f;

NdxgS1Type DeviceRecord(int32_t group, const float origin[2], LONG w, LONG h, float priority, bool visible) {
  NdxgS1Type r;
  r.Reset(group);
  r.originX = origin[0];
  r.originY = origin[1];
  r.sourceRect = RECT{0, 0, w, h};
  r.priority = priority;
  r.visible = visible ? 1 : 0;
  return r;
}

// The tick the sprite's animation stands on; -1 without an animation.
int32_t AnimationTick(NLSPRITEID sprite) {
  NAniPlayerCtrl player;
  return GetWorldSpriteCtrl()->GetAnimPlayer(&player, sprite) ? player.GetTick() : -1;
}
}  // namespace

A_DoorCtrl::~A_DoorCtrl() { A_DoorCtrl::Release(); }

void A_DoorCtrl::Release() {
  if (NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl()) {
    sprites->DeleteSprite(&mc_doorSprite);
    sprites->DeleteSprite(&mc_partsSprite);
    sprites->DeleteSprite(&mc_tubSprite);
  }
  mc_doorSprite = mc_partsSprite = mc_tubSprite = NLSPRITEID(-1);
  A_Core::Release();
}

bool A_DoorCtrl::Init(const DoorPlacement* item, float depth, bool cleared) {
  Release();
  CreateSeSlots(SE_SLOT_COUNT);
  float at[2];
  TileToWorld(at, item->column, item->row);
  mc_x = at[0];
  mc_y = at[1];
  mc_kind = item->kind;
  mc_cleared = cleared ? 1 : 0;
  mc_tub = WashtubMotion();
  mc_tubActive = 0;

  NdxgS1Type door = DeviceRecord(kDeviceGroup, kDoorLayout.doorOrigin, 128, 128, depth, true);
  // A door cleared earlier is built already open with the right sign showing, and no opening
  // animation or sound is played.
  mc_doorAnimation = cleared ? DOOR_OPEN : DOOR_CLOSED;
  mc_doorSprite = CreateDeviceSprite(&door, kDoorName, mc_doorAnimation);
  // Half a step less depth than the door puts the sign in front of it.
  NdxgS1Type parts = DeviceRecord(kDeviceGroup, kDoorLayout.partsOrigin, 128, 32, depth - 0.5f, true);
  mc_signAnimation = cleared ? SIGN_RIGHT : SIGN_NEUTRAL;
  mc_partsSprite = CreateDeviceSprite(&parts, kPartsName, mc_signAnimation);
  NdxgS1Type tub = DeviceRecord(kTubGroup, kDoorLayout.tubOrigin, 64, 32, 1.0f, false);
  mc_tubSprite = CreateDeviceSprite(&tub, kTubName, 0);

  LoadSe(SE_OPENDOOR, "SE_OPENDOOR");
  LoadSe(SE_MARU, "SE_MARU");
  LoadSe(SE_BATSU, "SE_BATSU");
  LoadSe(SE_MOVE_TARAI_MACHINE, "SE_MOVE_TARAI_MACHINE");
  return true;
}

void A_DoorCtrl::FrameMove() {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  if (!mc_tubActive) {
    sprites->SetVisible(mc_tubSprite, false);
    // Resetting the motion while the tub is idle also clears its offset, so the next drop starts
    // from the rest position.
    mc_tub = WashtubMotion();
    return;
  }
  switch (mc_tub.state) {
    // Lasts a single frame: the tub is hidden and the retracting animation started. The wait for
    // its end is a state of its own, so that the animation is not started again every frame.
    case TUB_RETRACT:
      sprites->SetVisible(mc_tubSprite, false);
      prvPlayParts(SIGN_RETRACT);
      mc_tub.state = TUB_RETRACTING;
      mc_tub.counter = 0;
      break;
    case TUB_RETRACTING:
      if (IsDeviceAnimationDone(mc_partsSprite)) mc_tubActive = 0;
      break;
    default:
      StepWashtub(&mc_tub);
      break;
  }
}

void A_DoorCtrl::Draw(const float scroll[2]) {
  NdxgLSpriteCtrl* sprites = GetWorldSpriteCtrl();
  const float world[2] = {mc_x, mc_y};
  float p[2];
  WorldToSpritePos(p, world, scroll);
  sprites->SetPosition(mc_doorSprite, p[0], p[1]);
  sprites->SetPosition(mc_partsSprite, p[0], p[1] + kDoorLayout.partsLift);
  // The tub shares the door's anchor; its motion is only a vertical offset added on top of the
  // fixed lift.
  sprites->SetPosition(mc_tubSprite, p[0], p[1] + mc_tub.offsetY + kDoorLayout.tubLift);
  SetSePosByLSprite(mc_doorSprite);
}

void A_DoorCtrl::prvPlayParts(int32_t animation) {
  // The remembered number must change together with the animation, since the polling methods go by
  // it to tell which answer is running.
  mc_signAnimation = animation;
  GetWorldSpriteCtrl()->PlayAnimation(mc_partsSprite, animation, true, false);
}

void A_DoorCtrl::prvPlayDoor(int32_t animation) {
  mc_doorAnimation = animation;
  GetWorldSpriteCtrl()->PlayAnimation(mc_doorSprite, animation, true, false);
}

void A_DoorCtrl::ShowRightAnswer() {
  prvPlayParts(SIGN_RIGHT);
  PlaySe(SE_MARU, 1.0f);
}

void A_DoorCtrl::ShowWrongAnswer() {
  prvPlayParts(SIGN_WRONG);
  PlaySe(SE_BATSU, 1.0f);
}

bool A_DoorCtrl::IsRightAnswerDone() {
  // Also true when another sign is showing, so a caller that waits on this cannot get stuck.
  return mc_signAnimation != SIGN_RIGHT || IsDeviceAnimationDone(mc_partsSprite);
}

// To be polled once a frame after ShowWrongAnswer. On the frame the sign's animation ends it
// switches to SIGN_TUB_OUT and hangs the tub; later calls then see a different sign and return
// true at once, without hanging it again.
bool A_DoorCtrl::UpdateWrongAnswer() {
  if (mc_signAnimation != SIGN_WRONG) return true;
  // The comparison is for one exact tick, so the machine is heard once when this is polled every
  // tick; a second poll on the same tick would restart the sound.
  if (AnimationTick(mc_partsSprite) == kMachineTick) PlaySe(SE_MOVE_TARAI_MACHINE, kMachinePitch);
  if (!IsDeviceAnimationDone(mc_partsSprite)) return false;
  prvPlayParts(SIGN_TUB_OUT);
  GetWorldSpriteCtrl()->SetVisible(mc_tubSprite, true);
  mc_tubActive = 1;
  mc_tub.state = TUB_HANGING;
  mc_tub.counter = 0;
  return true;
}

void A_DoorCtrl::RetractWashtub() {
  // Only marks the state; the next FrameMove hides the tub and starts the machine's animation.
  // Without an active tub there is nothing to pull back.
  if (!mc_tubActive) return;
  mc_tub.state = TUB_RETRACT;
  mc_tub.counter = 0;
}

void A_DoorCtrl::OpenDoor() {
  prvPlayDoor(DOOR_OPENING);
  PlaySe(SE_OPENDOOR, 1.0f);
}

bool A_DoorCtrl::UpdateOpenDoor() {
  if (mc_doorAnimation != DOOR_OPENING) return true;
  if (!IsDeviceAnimationDone(mc_doorSprite)) return false;
  // Moving on to DOOR_OPEN makes later calls return true from the first test.
  prvPlayDoor(DOOR_OPEN);
  return true;
}

void A_DoorCtrl::GetEntryQuads(std::vector<NdxgSHitQuadType>& out) {
  out.clear();
  // With the tub out the list stays empty, so nothing can meet the door's entry area until it has
  // been fully retracted.
  if (!mc_tubActive) GetWorldSpriteCtrl()->GetHitQuads(out, true, GetHitGroupName(0), mc_doorSprite);
}

bool A_DoorCtrl::GetWashtubQuads(std::vector<NdxgSHitQuadType>& out) {
  out.clear();
  return GetWorldSpriteCtrl()->GetHitQuads(out, true, GetHitGroupName(0), mc_tubSprite);
}

// The leading :: is needed because this member hides the free function of the same name. An
// inactive tub gives false, not true.
bool A_DoorCtrl::IsWashtubOutOfReach() const { return mc_tubActive && ::IsWashtubOutOfReach(mc_tub); }
