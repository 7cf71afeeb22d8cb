/*
 * Forwards sound requests to the players and, while a log is set, records them. Each shortcut logs
 * before it tests the player, so requests made without a sound device are still kept.
 */
#include "GameSound.h"

#include "NdxSoundStream.h"

namespace {

// Borrowed from the caller, so it must stay alive until another log or null is set.
std::vector<GameSoundRequest>* soundLog = nullptr;
int32_t soundLogFrame = 0;

void Log(GameSoundRequest::Kind kind, const char* name, NMEMSNDID voice) {
  if (soundLog) soundLog->push_back({kind, name ? name : "", voice, soundLogFrame});
}

}  // namespace

void SetGameSoundLog(std::vector<GameSoundRequest>* log) { soundLog = log; }
void SetGameSoundLogFrame(int32_t frame) { soundLogFrame = frame; }

void PlayStream(NdxSoundStream* player, const char* name, bool loop) {
  Log(GameSoundRequest::MUSIC, name, -1);
  if (player != nullptr) player->Play(name, true, loop, true, 0);
}

void FadeOutStream(NdxSoundStream* player, const char* name, int32_t ms) {
  Log(GameSoundRequest::MUSIC_FADE, name, -1);
  // The sign is tested before the conversion, which would turn -1 into a fade of over four billion
  // milliseconds.
  if (player != nullptr) player->FadeOut(name, ms < 0 ? 30u : uint32_t(ms));
}

void PlaySe(NdxSoundMemory* player, const char* name, float pitch) {
  Log(GameSoundRequest::EFFECT, name, -1);
  if (player == nullptr) return;
  player->Play(name, true, false, 1.0f);
  if (pitch != 1.0f) player->SetFrequencyRatio(name, pitch);
}

void PlaySeVoice(NdxSoundMemory* player, NMEMSNDID voice, float pitch) {
  Log(GameSoundRequest::VOICE, nullptr, voice);
  if (player == nullptr) return;
  player->PlayInstance(voice, true, false, 1.0f);
  if (pitch != 1.0f) player->SetInstanceFrequencyRatio(voice, pitch);
}
