/*
 * Keeps an array of sound voice handles for a derived actor, with -1 marking an empty slot.
 * CreateSeSlots must run before LoadSe, and LoadSe before PlaySe has anything to play; calls on
 * slots that do not exist are ignored. The count outlives the array, so a null array, not a zero
 * count, is the sign that there are no slots.
 */
#include "A_Core.h"

#include <new>

#include "GameServices.h"
#include "GameSound.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"

namespace {
const float kVoiceMinDistance = 350.0f;
}

A_Core::~A_Core() { A_Core::Release(); }

void A_Core::Release() { ReleaseSeSlots(); }

void A_Core::CreateSeSlots(int32_t count) {
  ReleaseSeSlots();
  // Stored before the allocation, so it can be positive with no array behind it; prvHasSlot
  // therefore tests the pointer first.
  mc_seSlotCount = count;
  if (count <= 0) return;
  mc_seSlots = new (std::nothrow) NMEMSNDID[count];
  if (mc_seSlots == nullptr) return;
  for (int32_t i = 0; i < count; ++i) mc_seSlots[i] = -1;
}

NMEMSNDID A_Core::GetSeVoice(int32_t slot) const {
  if (!prvHasSlot(slot)) return -1;
  return mc_seSlots[slot];
}

void A_Core::LoadSe(int32_t slot, const char* name) {
  if (!prvHasSlot(slot)) return;
  NMEMSNDID& voice = mc_seSlots[slot];
  voice = -1;
  if (NdxSoundMemory* sound = GetSoundMemory()) {
    sound->CreateInstance(&voice, GetCurrentResourceGroup(), name, kVoiceMinDistance);
  }
}

void A_Core::PlaySe(int32_t slot, float pitch) {
  if (!prvHasSlot(slot)) return;
  PlaySeVoice(GetSoundMemory(), mc_seSlots[slot], pitch);
}

void A_Core::ReleaseSeSlots() {
  if (mc_seSlots == nullptr) return;
  NdxSoundMemory* sound = GetSoundMemory();
  for (int32_t i = 0; i < mc_seSlotCount; ++i) {
    // When the sound service is already gone, the voices are skipped but the array is still freed.
    if (sound != nullptr) sound->ReleaseInstance(&mc_seSlots[i]);
  }
  delete[] mc_seSlots;
  mc_seSlots = nullptr;
}

void A_Core::SetSePosByLSprite(NLSPRITEID sprite) {
  float p[2];
  if (mc_seSlots != nullptr && GetWorldSpriteCtrl()->GetPositionVec(p, sprite)) prvPlaceVoices(p[0], p[1]);
}

void A_Core::SetSePosByTLSprite(NTLSPRITEID sprite) {
  float p[2];
  if (mc_seSlots != nullptr && GetScreenSpriteCtrl()->GetPositionVec(p, sprite)) prvPlaceVoices(p[0], p[1]);
}

// The slot array may be gone (released, or never made by a failed creation) while the object is still
// asked to play.
bool A_Core::prvHasSlot(int32_t slot) const { return mc_seSlots != nullptr && slot >= 0 && slot < mc_seSlotCount; }

void A_Core::prvPlaceVoices(float sx, float sy) {
  NdxSoundMemory* sound = GetSoundMemory();
  if (sound == nullptr) return;
  // Sprite y grows downwards and the sound space has y upwards, hence the sign: a sprite at (100,
  // 50) places its voices at (100, -50, 0).
  const D3DXVECTOR3 pos(sx, -sy, 0.0f);
  for (int32_t i = 0; i < mc_seSlotCount; ++i) sound->SetInstancePosition(mc_seSlots[i], &pos);
}
