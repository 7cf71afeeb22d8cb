/*
 * Works out the scene's per-frame steps from its arguments alone, leaving the state with the
 * caller. A demo is parsed once into words; then each frame StepDemoCursor yields one word and
 * DecodeDemoWord turns it into key states. EncodeDemoWord goes the other way through the same bit
 * table.
 */
#include "GameMainRules.h"

float StepStageZoom(float zoom, bool zoomIn) {
  if (zoomIn) {
    if (zoom < 1.0f) {
      zoom += (1.0f - zoom) * 0.1f;
      // Closing a tenth of the gap, as in 0.5 to 0.55 to 0.595, only creeps towards 1.0, so the
      // snap ends it.
      if (zoom > 0.999f) zoom = 1.0f;
    }
    return zoom;
  }
  zoom -= 0.01f;
  return zoom < 0.0f ? 0.0f : zoom;
}

int32_t StepSpecialSelection(int32_t selected, const uint8_t owned[4], bool left, bool right) {
  if (selected < 0 || selected > 3 || (!left && !right)) return selected;
  // Adding 3 modulo 4 steps down without going negative. Left wins if both keys are set.
  const int32_t step = left ? 3 : 1;
  int32_t s = selected;
  for (int i = 0; i < 4; ++i) {
    s = (s + step) % 4;
    if (owned[s]) return s;
  }
  return selected;
}

int32_t PickTimeAlarm(int32_t timeLeft, const int32_t points[kTimeAlarmCount], uint8_t passed[kTimeAlarmCount]) {
  for (int32_t i = 0; i < kTimeAlarmCount; ++i) {
    // A time equal to the point does not sound yet. If several points are passed at once, they
    // sound on successive calls in table order.
    if (timeLeft >= points[i] || passed[i]) continue;
    passed[i] = 1;
    return i;
  }
  return -1;
}

bool ParseDemoRecording(DemoRecording* out, const uint8_t* data, size_t size) {
  // Clearing first means a failed parse leaves an empty recording, which the cursor ends at once.
  out->seed = 0;
  out->words.clear();
  if (!data || size < 4) return false;
  auto word = [data](size_t i) {
    const uint8_t* p = data + i * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  out->seed = word(0);
  const size_t count = size / 4;
  out->words.reserve(count - 1);
  for (size_t i = 1; i < count; ++i) out->words.push_back(word(i));
  return true;
}

namespace {
// Bits of held, pushed and repeat per recorded key (keys 6-15).
const uint8_t kDemoBits[kDemoKeyCount][3] = {
    {8, 6, 7},    {11, 9, 10},  {0, 0, 1},    {3, 5, 4},    {17, 17, 17},
    {18, 20, 19}, {14, 12, 13}, {23, 21, 22}, {24, 26, 25}, {27, 29, 28},
};
}  // namespace

void DecodeDemoWord(uint32_t word, DemoKeyState out[kDemoKeyCount]) {
  // Key 10 has one bit for all three states and key 8 shares one for held and pushed, so encoding
  // and decoding may not return the same states.
  for (int k = 0; k < kDemoKeyCount; ++k) {
    out[k].held = uint8_t(word >> kDemoBits[k][0] & 1u);
    out[k].pushed = uint8_t(word >> kDemoBits[k][1] & 1u);
    out[k].repeat = uint8_t(word >> kDemoBits[k][2] & 1u);
  }
}

uint32_t EncodeDemoWord(const DemoKeyState keys[kDemoKeyCount]) {
  uint32_t word = 0;
  for (int k = 0; k < kDemoKeyCount; ++k) {
    if (keys[k].held) word |= 1u << kDemoBits[k][0];
    if (keys[k].pushed) word |= 1u << kDemoBits[k][1];
    if (keys[k].repeat) word |= 1u << kDemoBits[k][2];
  }
  return word;
}

uint32_t StepDemoCursor(DemoCursor* cursor, const std::vector<uint32_t>& words) {
  uint32_t word = 0;
  if (words.empty()) {
    cursor->ended = 1;
  } else {
    word = words[size_t(cursor->position)];
    // The position stays on the last word, so further calls repeat it rather than run past the
    // end.
    if (size_t(cursor->position) + 1 < words.size()) {
      ++cursor->position;
    } else {
      cursor->ended = 1;
    }
  }
  if (++cursor->framesPlayed > kDemoFrameLimit) cursor->ended = 1;
  return word;
}
