/*
 * Plays keyframe sequences, one frame for each Update. Players refer to sequences, and steps to
 * keys, by id, looked up anew each frame, so a replaced definition also affects players already
 * running. Update hands each running player to prvStep, which repeats prvAdvance until a phase
 * needs a further frame. The phases go from starting through the start delay to wait and move,
 * which alternate step by step until the sequence ends or loops. Start must succeed before Update
 * moves a player, and GetValues reads the pose last reached.
 */
#include "Util/NActSeqCtrl.h"

#include <climits>
#include <new>

#include "Base/NEasing.h"
#include "Base/NException.h"

NActSeqKeyType::NActSeqKeyType() : channel{}, color{}, flag(0), extra{} {}

NActSeqStepType::NActSeqStepType() : fromKey(0), toKey(0), waitFrames(0), tweenFrames(0), curve{} {}

NActSeqCtrl::~NActSeqCtrl() { Clear(); }

bool NActSeqCtrl::SetKey(int32_t keyId, const NActSeqKeyType* key) {
  if (!key) return false;
  try {
    mc_keys[keyId] = *key;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool NActSeqCtrl::SetSequence(int32_t sequenceId, const std::vector<NActSeqStepType>* steps) {
  if (!steps || steps->empty()) return false;
  try {
    std::vector<NActSeqStepType> copy(*steps);
    // The copy and the map entry are allocated before the swap, which cannot fail, so running out
    // of memory leaves the old steps whole.
    mc_sequences[sequenceId].swap(copy);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int32_t* NActSeqCtrl::CreatePlayer(int32_t* out, int32_t sequenceId) {
  if (!out) return nullptr;
  *out = -1;
  try {
    int32_t handle;
    // Handles wrap from INT32_MAX to 0 and skip those still in use, so none is negative and -1 can
    // stand for no player.
    do {
      handle = mc_nextHandle;
      mc_nextHandle = mc_nextHandle == INT32_MAX ? 0 : mc_nextHandle + 1;
    } while (mc_players.count(handle) != 0);
    NActSeqPlayType player;
    player.sequenceId = sequenceId;
    mc_players.emplace(handle, player);
    *out = handle;
    return out;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool NActSeqCtrl::Start(int32_t handle, uint32_t startDelay, uint8_t startFlag, uint8_t endFlag, uint8_t loop) {
  auto player = mc_players.find(handle);
  if (player == mc_players.end()) return false;
  auto sequence = mc_sequences.find(player->second.sequenceId);
  if (sequence == mc_sequences.end() || sequence->second.empty()) return false;
  auto from = mc_keys.find(sequence->second.front().fromKey);
  if (from == mc_keys.end()) return false;

  NActSeqPlayType& p = player->second;
  // The pose is set here already, so GetValues shows the first key, with startFlag as its flag,
  // before the first Update.
  p.values = from->second;
  p.stepIndex = 0;
  p.phase = NActSeqPlayType::kStarting;
  p.counter = 0;
  p.startDelay = startDelay;
  p.startFlag = startFlag;
  p.endFlag = endFlag;
  p.loop = loop;
  p.running = 1;
  p.values.flag = startFlag;
  return true;
}

bool NActSeqCtrl::Stop(int32_t handle) {
  auto player = mc_players.find(handle);
  if (player == mc_players.end()) return false;
  player->second.running = 0;
  return true;
}

void NActSeqCtrl::StopAll() {
  for (auto& player : mc_players) player.second.running = 0;
}

int32_t NActSeqCtrl::GetState(int32_t handle) const {
  auto player = mc_players.find(handle);
  return player != mc_players.end() && player->second.running ? 0 : 2;
}

bool NActSeqCtrl::GetValues(NActSeqKeyType* out, int32_t handle) const {
  auto player = mc_players.find(handle);
  if (!out || player == mc_players.end()) return false;
  *out = player->second.values;
  return true;
}

void NActSeqCtrl::Update() {
  for (auto& player : mc_players) {
    if (player.second.running) prvStep(player.second);
  }
}

void NActSeqCtrl::ClearPlayers() { mc_players.clear(); }

void NActSeqCtrl::Clear() {
  mc_keys.clear();
  mc_sequences.clear();
  mc_players.clear();
}

const NActSeqKeyType& NActSeqCtrl::prvKey(int32_t keyId) const {
  auto key = mc_keys.find(keyId);
  // The throw ends the whole step of this frame and is caught in prvStep, so callers can use the
  // returned reference unchecked.
  if (key == mc_keys.end()) NThrow(false);
  return key->second;
}

void NActSeqCtrl::prvStep(NActSeqPlayType& player) {
  // A missing sequence or key stops this frame's step only: the player stays running and goes on once
  // the definition exists.
  try {
    auto sequence = mc_sequences.find(player.sequenceId);
    if (sequence == mc_sequences.end() || sequence->second.empty()) NThrow(false);
    while (prvAdvance(player, sequence->second)) {
    }
  } catch (NException<bool>* failure) {
    delete failure;
  }
}

// One pass of the phase machine; true when the phase ended and the next one counts this frame too.
bool NActSeqCtrl::prvAdvance(NActSeqPlayType& p, const std::vector<NActSeqStepType>& steps) {
  const int32_t stepCount = static_cast<int32_t>(steps.size());
  if (p.stepIndex < 0 || p.stepIndex >= stepCount) {
    // The sequence was replaced by a shorter one: its steps are over.
    p.stepIndex = 0;
    p.counter = 0;
    p.phase = p.loop ? NActSeqPlayType::kWait : NActSeqPlayType::kEnded;
  }
  const NActSeqStepType& step = steps[p.stepIndex];
  switch (p.phase) {
    case NActSeqPlayType::kStarting:
      p.counter = 0;
      p.phase = NActSeqPlayType::kStartDelay;
      return true;
    case NActSeqPlayType::kStartDelay:
      // With startDelay 2 the counter returns at 1 and 2 and passes at 3, in the same frame that
      // then begins the wait; a delay of 0 costs no frame.
      if (++p.counter <= p.startDelay) return false;
      p.counter = 0;
      p.phase = NActSeqPlayType::kWait;
      return true;
    case NActSeqPlayType::kWait: {
      if (++p.counter <= step.waitFrames) return false;
      p.counter = 0;
      p.phase = NActSeqPlayType::kMove;
      const NActSeqKeyType& from = prvKey(step.fromKey);
      for (int i = 0; i < 3; ++i) p.values.extra[i] = from.extra[i];
      p.values.flag = 1;
      return true;
    }
    case NActSeqPlayType::kMove: {
      const NActSeqKeyType& from = prvKey(step.fromKey);
      const NActSeqKeyType& to = prvKey(step.toKey);
      // With tweenFrames 4 the counter gives t = 0.25, 0.5 and 0.75, and the fourth frame lands on
      // the key itself. That frame also counts for the next step's wait, so in mid-sequence a step
      // with waitFrames 2 and tweenFrames 4 takes 2 + 4 - 1 = 5 frames.
      if (++p.counter < step.tweenFrames) {
        const float t = static_cast<float>(p.counter) / static_cast<float>(step.tweenFrames);
        auto ease = [&](float a, float b, uint32_t curve) { return Interpolate(a, b, t, static_cast<int>(curve)); };
        for (int i = 0; i < 4; ++i) p.values.channel[i] = ease(from.channel[i], to.channel[i], step.curve[i]);
        for (int i = 0; i < 8; ++i) {
          const float value = ease(from.color[i], to.color[i], step.curve[4 + i]);
          // The fraction is dropped, so 127.9 gives 127. Going through int32_t keeps the
          // conversion to a byte defined for results outside 0 to 255.
          p.values.color[i] = static_cast<uint8_t>(static_cast<int32_t>(value));
        }
        // These two channels have their curves after the colours': channel 4 uses curve[12],
        // channel 5 curve[13].
        for (int i = 4; i < 6; ++i) p.values.channel[i] = ease(from.channel[i], to.channel[i], step.curve[8 + i]);
        return false;
      }
      // Copying the whole key also takes over its flag and extra bytes; the flag holds through the
      // next wait, whose end sets it to 1.
      p.values = to;
      p.counter = 0;
      p.phase = NActSeqPlayType::kWait;
      if (++p.stepIndex >= stepCount) {
        p.stepIndex = 0;
        if (!p.loop) {
          // Returning true below runs the ended phase in this same frame, so endFlag replaces the
          // last key's flag before a caller can see it.
          p.phase = NActSeqPlayType::kEnded;
        } else if (stprvIsInstantRound(steps)) {
          // Every step ends as soon as it begins: going round again would never end this frame.
          return false;
        }
      }
      return true;
    }
    default:
      p.values.flag = p.endFlag;
      p.running = 0;
      return false;
  }
}

bool NActSeqCtrl::stprvIsInstantRound(const std::vector<NActSeqStepType>& steps) {
  for (const NActSeqStepType& step : steps) {
    // A step takes waitFrames + tweenFrames - 1 frames, with a tween of 0 counted as 1, so one
    // step with any wait or a tween of 2 is enough to use up a frame.
    if (step.waitFrames != 0 || step.tweenFrames > 1) return false;
  }
  return true;
}
