#pragma once
// The stage's exit door: the door, the answer sign above it and the washtub its machine lowers on a wrong
// dance. The main game scene's door state runs the judgement; the player enters through the door's entry
// boxes and is struck by the washtub's.
#include <cstdint>
#include <vector>

#include "A_Core.h"
#include "DirectX/Graphics/NdxgHitQuad.h"
#include "ExitDoorRules.h"
#include "StagePlayState.h"

class A_DoorCtrl : public A_Core {
 public:
  // Door animations: closed, opening, open. Sign animations: neutral, right, wrong (the machine brings the
  // washtub), washtub out, retracting.
  enum { DOOR_CLOSED = 0, DOOR_OPENING = 1, DOOR_OPEN = 2 };
  enum { SIGN_NEUTRAL = 0, SIGN_RIGHT = 1, SIGN_WRONG = 2, SIGN_TUB_OUT = 3, SIGN_RETRACT = 4 };

  A_DoorCtrl() = default;
  ~A_DoorCtrl() override;

  void Release() override;
  // A door of a cleared stage stands open. Always true.
  bool Init(const DoorPlacement* item, float depth, bool cleared);
  void FrameMove();
  void Draw(const float scroll[2]);

  void ShowRightAnswer();
  void ShowWrongAnswer();
  bool IsRightAnswerDone();
  // True once the washtub is out (or when the sign is not telling a wrong answer).
  bool UpdateWrongAnswer();
  void RetractWashtub();
  void OpenDoor();
  bool UpdateOpenDoor();
  // The door's entry boxes; none while the washtub is out. out is always cleared first.
  void GetEntryQuads(std::vector<NdxgSHitQuadType>& out);
  bool GetWashtubQuads(std::vector<NdxgSHitQuadType>& out);

  bool IsCleared() const { return mc_cleared != 0; }
  bool IsWashtubActive() const { return mc_tubActive != 0; }
  // The washtub fell past any player without meeting it.
  bool IsWashtubOutOfReach() const;
  const WashtubMotion& GetWashtub() const { return mc_tub; }
  NLSPRITEID GetDoorSprite() const { return mc_doorSprite; }
  NLSPRITEID GetPartsSprite() const { return mc_partsSprite; }
  NLSPRITEID GetTubSprite() const { return mc_tubSprite; }

 private:
  void prvPlayParts(int32_t animation);
  void prvPlayDoor(int32_t animation);

  NLSPRITEID mc_doorSprite;
  NLSPRITEID mc_partsSprite;
  NLSPRITEID mc_tubSprite;
  // What the door and the sign were last asked to play: a sprite that could not be made still moves the
  // judgement on.
  int32_t mc_doorAnimation = DOOR_CLOSED;
  int32_t mc_signAnimation = SIGN_NEUTRAL;
  int32_t mc_kind = 0;
  float mc_x = 0.0f, mc_y = 0.0f;
  WashtubMotion mc_tub;
  uint8_t mc_cleared = 0;
  uint8_t mc_tubActive = 0;
};
