#pragma once
// Shortcuts for the game's sounds. A null player does nothing, so callers run the same without a sound
// device.
#include <cstdint>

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
