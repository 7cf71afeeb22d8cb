#include "GameSound.h"

#include "NdxSoundStream.h"

void PlayStream(NdxSoundStream* player, const char* name, bool loop) {
  if (player != nullptr) player->Play(name, true, loop, true, 0);
}

void FadeOutStream(NdxSoundStream* player, const char* name, int32_t ms) {
  if (player != nullptr) player->FadeOut(name, ms < 0 ? 30u : uint32_t(ms));
}

void PlaySe(NdxSoundMemory* player, const char* name, float pitch) {
  if (player == nullptr) return;
  player->Play(name, true, false, 1.0f);
  if (pitch != 1.0f) player->SetFrequencyRatio(name, pitch);
}

void PlaySeVoice(NdxSoundMemory* player, NMEMSNDID voice, float pitch) {
  if (player == nullptr) return;
  player->PlayInstance(voice, true, false, 1.0f);
  if (pitch != 1.0f) player->SetInstanceFrequencyRatio(voice, pitch);
}
