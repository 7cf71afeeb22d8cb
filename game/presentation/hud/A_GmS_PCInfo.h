#pragma once
// The player's level, experience and stat gauges, redrawn only on change.
#include <cstdint>

#include "A_Interface.h"
#include "DirectX/Graphics/NdxgSpriteCtrlBase.h"

class A_GmSP_CountNumPatrs;
class A_GmSP_ExpCountNumParts;
struct PlayerProgress;

class A_GmS_PCInfo : public A_Interface {
 public:
  ~A_GmS_PCInfo() override { Release(); }
  // False, with nothing left, when an image is missing or memory runs out.
  bool Create(int32_t group, float* depth);
  // The level and points of progress and the player's current stats.
  void Update(const PlayerProgress& progress, int32_t attack, int32_t defense, int32_t evasion);
  void Release();

  NTLSPRITEID mc_plate;
  NTLSPRITEID mc_expGauge;
  NTLSPRITEID mc_attackGauge;
  NTLSPRITEID mc_defenseGauge;
  NTLSPRITEID mc_evasionGauge;
  A_GmSP_CountNumPatrs* mc_levelCounter = nullptr;
  A_GmSP_ExpCountNumParts* mc_expCounter = nullptr;  // gone for good at the highest level
  int32_t mc_lastLevel = -9999;
  int32_t mc_lastAttack = -9999;
  int32_t mc_lastDefense = -9999;
  int32_t mc_lastEvasion = -9999;
  int32_t mc_lastPoints = -9999;
  int32_t mc_lastNeeded = -9999;
};
