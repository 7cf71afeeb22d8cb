#pragma once
// Shortcuts for the game's sounds. A null player does nothing, so callers run the same without a sound
// device.
#include <cstdint>
#include <string>
#include <vector>

#include "NdxSoundMemory.h"

class NdxSoundStream;

// Starts the named piece from its beginning (frequency reset, thread priority 0); a playing piece goes on.
void PlayStream(NdxSoundStream* player, const char* name, bool loop);
// Fades the named piece out over ms milliseconds; a negative ms means 30.
void FadeOutStream(NdxSoundStream* player, const char* name, int32_t ms);
// Restarts the named sound effect once at its own speed, then sets its frequency ratio to pitch unless
// pitch is exactly 1.0.
void PlaySe(NdxSoundMemory* player, const char* name, float pitch);
// The same for an object's voice.
void PlaySeVoice(NdxSoundMemory* player, NMEMSNDID voice, float pitch);

// One call of a shortcut as the sound log keeps it. The log sees what the game asked for, with or
// without a player, so a check does not depend on what a sound device reports.
struct GameSoundRequest {
  enum Kind : int32_t { EFFECT, VOICE, MUSIC, MUSIC_FADE };
  Kind kind;
  std::string name;  // empty for a voice
  NMEMSNDID voice;   // -1 unless kind is VOICE
  int32_t frame;     // the caller's frame number, as last given to SetGameSoundLogFrame
};
// Starts keeping every call in log, or stops with null. The log is the caller's.
void SetGameSoundLog(std::vector<GameSoundRequest>* log);
void SetGameSoundLogFrame(int32_t frame);
