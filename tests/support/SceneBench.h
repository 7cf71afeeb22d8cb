#pragma once
// The game's scenes inside the real game class, with the test program as the module and dist's sample data
// as its game data. A test starts one scene as the first scene and drives it frame by frame. The bench
// records every scene a scene asks for (with the frame it asked on) and every sound the game's shortcuts
// were asked to play, and can feed the 17 virtual buttons from its own key states instead of the keyboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectX/Input/NdxiButtons.h"
#include "GameSound.h"
#include "WPGM006.h"

// Dist's GameData folder with '/' separators.
std::string DistGameData();

class CommParamType;
class SC_GameMain;

class BenchGame : public WPGM006 {
 public:
  bool ShowBootDialog() override;
  bool IsBootWindowed() override { return true; }
  // Enter on key 0, letters on the others.
  void ApplyKeyConfig(NQV_IptCfgCtrl*) override;
  // Records every scene made; unless followRequests is set, only the first scene is made and any later
  // one ends the run, so a test stops at the request it checks.
  bool CreateScene(SceneEnum id) override;

  // The start's steps that run through the game class, each told to onStartStep (when set) as it ends or
  // as the next begins, on the thread that runs it: for benchmark programs.
  bool LoadSoundEffects() override;
  bool LoadMusic() override;
  void PrepareCommonImages() override;
  bool LoadCommonImages() override;
  bool InitExtension() override;

  bool followRequests = false;
  std::vector<SceneEnum> created;
  std::function<void(const char* step)> onStartStep;

 private:
  void prvStep(const char* step) {
    if (onStartStep) onStartStep(step);
  }
  // The result of a step that has just ended, told first.
  bool prvEnded(bool result, const char* step) {
    prvStep(step);
    return result;
  }
};

struct SceneRequest {
  int frame;  // the bench frame (counted from 0 after Start) whose FrameMove asked
  SceneEnum id;
};

class SceneBench : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the game with first as its first scene; the frame count, requests and sound log start anew. A
  // start that fails says what failed: the step it stopped at and the message boxes the start-up showed (the
  // bench closes them).
  ::testing::AssertionResult Start(SceneEnum first);
  // One frame as the host runs it (FrameMove, then Render); false when the game ended.
  bool Frame();
  // Frames until the game ends, at most limit; the number of frames run.
  int RunToEnd(int limit);
  // Frames until a scene asks for a change, at most limit; the frames run (limit when none asked).
  int RunUntilRequest(int limit);
  // A frame bound for waiting on a jingle: jingles play in real time however fast the frames run.
  static const int kJingleFrames = 20000;
  // The last scene asked for, SCENE_NONE when none was.
  SceneEnum LastRequest() const { return requests.empty() ? SCENE_NONE : requests.back().id; }
  static SceneEnum CurrentScene();
  // Starts the main game scene on the sample stage at mapPosition (the sample stage records loaded, then
  // prepare applied to the record), with the bench's keys when benchKeys, and runs the frame that sets it
  // up; a failure says what did not start.
  ::testing::AssertionResult StartStage(uint32_t mapPosition, bool benchKeys,
                                        const std::function<void(CommParamType&)>& prepare = {});
  // Starts the game-over scene as the host of stage objects a test makes itself: the sample stage records
  // read into stages, the gm0 bank in the stage's resource group (the current one), the bench's keys and an
  // empty object registry; a failure says what did not start or load.
  ::testing::AssertionResult StartObjectHost(CommParamType& stages);
  // The running main game scene (fresh or a retry), or null.
  static SC_GameMain* StageScene();

  // From now on the scenes read the bench's key states, not the keyboard.
  void UseBenchKeys();
  // The next frame sees the key pushed (held, pushed and repeat); the frame after sees it released.
  void PushKey(int key);
  // Holds a key from the next frame on (pushed and repeat on its first frame only) or releases it.
  void HoldKey(int key, bool down);
  // Exact state for the next frame; pushed and repeat last that one frame, held stays.
  void SetKey(int key, bool held, bool pushed, bool repeat);
  // The bench's 17 key states as a table, for parts that take their keys directly.
  NdxiVirtualButtonType* const* BenchKeys() const { return mc_keyTable; }
  // Ends a frame's keys: pushed and repeat clear, pushed keys are released.
  void EndKeyFrame();

  // Sounds asked for since Start; with name, only those of that name.
  std::vector<GameSoundRequest> Sounds(const char* name = nullptr) const;
  int CountSounds(const char* name) const { return static_cast<int>(Sounds(name).size()); }

  // The reading of the stopped clock from which every fresh stage draws its seed, so that a test plays one
  // known random sequence every run. A test that wants variety sets it from a table of its own before the
  // stage starts and prints it with a failure.
  static uint32_t stageClock;

  HMODULE host = nullptr;
  HWND window = nullptr;
  BenchGame game;
  int frame = 0;
  // Tests that read only state may skip drawing: it is most of a frame's cost under Wine. The scene's camera
  // still steps.
  bool render = true;
  // Milliseconds of the last frame's FrameMove and Render, for benchmark programs: wall clock, and this
  // thread's CPU.
  double lastUpdateMs = 0.0, lastRenderMs = 0.0;
  double lastUpdateCpuMs = 0.0, lastRenderCpuMs = 0.0;
  std::vector<SceneRequest> requests;
  std::vector<GameSoundRequest> soundLog;

 private:
  static uint32_t stprvStoppedClock() { return stageClock; }

  NdxiVirtualButtonType mc_keys[kKeyCount] = {};
  NdxiVirtualButtonType* mc_keyTable[kKeyCount] = {};
  bool mc_releaseAfterFrame[kKeyCount] = {};
  bool mc_benchKeys = false;
};
