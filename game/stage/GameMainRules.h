#pragma once
// The main game scene's arithmetic, free of Windows: the camera zoom, the time alarm, the special
// selection, and the demo recordings with the key states a recorded frame word stands for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StagePlayState.h"

// One frame of the scene camera's zoom: towards 1.0 by a tenth of the distance (snapping once above
// 0.999) while zooming in, else down by 0.01 to no less than 0.0.
float StepStageZoom(float zoom, bool zoomIn);

// The alarm entry that sounds this frame (marked passed), or -1: the first entry whose point timeLeft has
// gone below and that has not sounded yet. At most one per frame.
// The special selected after a frame of the selection keys: left steps down (3 after 0), else right steps
// up (0 after 3), each to the next owned special within four steps. No selection (-1) stays.
int32_t StepSpecialSelection(int32_t selected, const uint8_t owned[4], bool left, bool right);

int32_t PickTimeAlarm(int32_t timeLeft, const int32_t points[kTimeAlarmCount], uint8_t passed[kTimeAlarmCount]);

// A recording: its seed and one key word per frame.
struct DemoRecording {
  uint32_t seed = 0;
  std::vector<uint32_t> words;
};
// Reads decoded recording bytes (little-endian words: the seed, then the frame words). False for fewer
// than four bytes; trailing bytes short of a word are ignored.
bool ParseDemoRecording(DemoRecording* out, const uint8_t* data, size_t size);

// The three bytes of one key state.
struct DemoKeyState {
  uint8_t held;
  uint8_t pushed;
  uint8_t repeat;
};
enum { kDemoKeyFirst = 6, kDemoKeyCount = 10 };  // keys 6-15 are recorded
// The states of keys 6-15 that a frame word stands for.
void DecodeDemoWord(uint32_t word, DemoKeyState out[kDemoKeyCount]);
// The frame word that gives those states (the recorder's side, used by the sample data).
uint32_t EncodeDemoWord(const DemoKeyState keys[kDemoKeyCount]);

// Playback position of a recording. Step applies the word at position and moves on; the demo ends after
// its last word, after 3601 frames, or at once when the recording holds no frame word.
struct DemoCursor {
  int32_t position = 0;
  int32_t framesPlayed = 0;
  uint8_t ended = 0;
};
enum { kDemoFrameLimit = 3600 };
// The word to apply this frame (0, all keys released, for an empty recording), with the cursor advanced.
uint32_t StepDemoCursor(DemoCursor* cursor, const std::vector<uint32_t>& words);
