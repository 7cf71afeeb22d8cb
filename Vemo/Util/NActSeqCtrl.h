#pragma once
// Keyframe sequences: named poses of six floats and eight bytes, sequences of steps that tween from one
// pose to another with an easing curve per channel, and players (by handle) that each run a sequence
// and expose the current pose. Callers apply the pose to whatever they animate.
#include <cstdint>
#include <map>
#include <vector>

struct NActSeqKeyType {
  NActSeqKeyType();

  float channel[6];
  uint8_t color[8];  // two groups of four colour components
  uint8_t flag;      // handed through to the caller
  uint8_t extra[3];  // copied from keys, never tweened
};

struct NActSeqStepType {
  NActSeqStepType();

  int32_t fromKey;
  int32_t toKey;
  uint32_t waitFrames;   // held before the movement starts
  uint32_t tweenFrames;  // length of the movement; 0 behaves as 1
  // Easing curve per channel: 0-3 channel[0..3], 4-11 color[0..7], 12-13 channel[4..5].
  uint32_t curve[14];
};

struct NActSeqPlayType {
  enum Phase : int32_t { kStarting = 0, kStartDelay = 1, kWait = 2, kMove = 3, kEnded = 4 };

  NActSeqKeyType values;  // the current pose
  int32_t sequenceId = -1;
  int32_t stepIndex = 0;
  uint8_t startFlag = 0;
  uint8_t endFlag = 0;
  uint32_t startDelay = 0;
  int32_t phase = kStarting;
  uint32_t counter = 0;
  uint8_t running = 0;
  uint8_t loop = 0;
};

class NActSeqCtrl {
 public:
  NActSeqCtrl() = default;
  NActSeqCtrl(const NActSeqCtrl&) = delete;
  NActSeqCtrl& operator=(const NActSeqCtrl&) = delete;
  virtual ~NActSeqCtrl();

  // Define or replace a key or a sequence (copied). False for a null argument, an empty sequence or
  // when memory runs out; what was defined before stays then.
  bool SetKey(int32_t keyId, const NActSeqKeyType* key);
  bool SetSequence(int32_t sequenceId, const std::vector<NActSeqStepType>* steps);
  // A stopped player of the sequence (which need not exist yet); its handle goes to *out, and out is
  // returned. Null (and *out -1) when memory runs out.
  int32_t* CreatePlayer(int32_t* out, int32_t sequenceId);
  // (Re)starts a player from the first step's fromKey. False, changing nothing, for an unknown handle,
  // an undefined sequence or an undefined first fromKey.
  bool Start(int32_t handle, uint32_t startDelay, uint8_t startFlag, uint8_t endFlag, uint8_t loop);
  bool Stop(int32_t handle);
  void StopAll();
  // 0 while the player runs; 2 when it is stopped or the handle is unknown.
  int32_t GetState(int32_t handle) const;
  bool GetValues(NActSeqKeyType* out, int32_t handle) const;
  // Advances every running player by one frame, in ascending handle order.
  void Update();
  // Removes every player; keys and sequences stay.
  void ClearPlayers();
  // Removes keys, sequences and players. Handles go on counting from where they were.
  void Clear();

 private:
  void prvStep(NActSeqPlayType& player);
  bool prvAdvance(NActSeqPlayType& player, const std::vector<NActSeqStepType>& steps);
  static bool stprvIsInstantRound(const std::vector<NActSeqStepType>& steps);
  const NActSeqKeyType& prvKey(int32_t keyId) const;

  std::map<int32_t, NActSeqKeyType> mc_keys;
  std::map<int32_t, std::vector<NActSeqStepType>> mc_sequences;
  std::map<int32_t, NActSeqPlayType> mc_players;
  int32_t mc_nextHandle = 0;
};
