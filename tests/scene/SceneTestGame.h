#pragma once
// A game of the tests' own over the framework: scenes that show one full-screen colour each, load an image
// set into their group, log what the framework calls, and request the changes a test orders.
#include <string>
#include <vector>

#include "KeyConfig.h"
#include "NQV_FW_Base.h"
#include "NQV_FW_Transition.h"
#include "SceneEnum.h"

struct TestSettings {};
struct TestRecord {
  bool Init() { return true; }
};

typedef NQV_FW_Base<SceneEnum, TestSettings, TestRecord> TestFramework;
typedef TestFramework::SceneBase TestSceneBase;

// What the scenes do and report; reset by each test.
struct SceneScript {
  bool changeOrdered = false;
  SceneEnum next = SCENE_NONE;
  bool quick = false;
  bool pauseRequested = false;
  bool stayPaused = false;
  bool quitInDialog = false;
  bool failSoundEffects = false;
  bool failExtension = false;  // without a report, as a hook may fail
  // Each hook of the start-up's helper thread as it ran: its name, the thread it ran on and, for a sound
  // hook, whether its player had a device.
  struct HelperHook {
    std::string name;
    DWORD thread;
    bool device;
  };
  std::vector<HelperHook> helperHooks;
  std::vector<std::string> log;  // "init 3", "release 3", "move 3", "paused-move 3", "update 3", ...
  void Order(SceneEnum id, bool quickChange = false) {
    changeOrdered = true;
    next = id;
    quick = quickChange;
  }
  int Count(const std::string& entry) const;
};
extern SceneScript Script;

// The colour a scene fills the screen with (0xRRGGBB), and the name of its image set.
uint32_t SceneColour(SceneEnum id);
std::string SceneImageName(SceneEnum id);
// The image set kept in the common group for the whole run.
const char* const kCommonImage = "TEST_COMMON";

class TestGame : public TestFramework {
 public:
  bool ShowBootDialog() override { return !Script.quitInDialog; }
  void SetupKeyConfig(NQV_IptCfgCtrl* ctrl) override { AppendDefaultKeyGroups(ctrl->GetGroups()); }
  // One key, bound without a configuration, so that the key control has what it needs.
  void ApplyKeyConfig(NQV_IptCfgCtrl*) override { DirectXPac->GetInput()->AddBinding(0, 'P'); }
  int GetKeyCount() override { return 1; }
  void LoadSettings() override {}
  void SaveSettings() override {}
  bool IsBootWindowed() override { return true; }
  D3DFORMAT GetTextureFormat() override { return D3DFMT_A8R8G8B8; }
  bool InitExtension() override {
    PickFadePattern();
    return !Script.failExtension;
  }
  // The six wipe masks and the common image, in the common group.
  void PrepareCommonImages() override { Script.helperHooks.push_back({"prepare", GetCurrentThreadId(), false}); }
  bool LoadCommonImages() override;
  // A test sound "SE_TEST" into the sound-effect player, or a failure report when the script asks for one.
  bool LoadSoundEffects() override;
  bool LoadMusic() override;
  bool CheckPauseRequest() override { return Script.pauseRequested; }
  bool CreateScene(SceneEnum id) override;
  bool IsPauseLocked() override { return false; }
  bool IsExitScene(SceneEnum id) override { return id == SCENE_EXIT; }
  void Release() override { TestFramework::Release(); }
  ~TestGame() override { TestGame::Release(); }
};

// A window of the game's size for the framework, and a started game on it.
class SceneBench {
 public:
  SceneBench();
  ~SceneBench();
  bool Start(const char* keyConfigFile = nullptr);
  // Runs frames (FrameMove and Render) and returns the state after each.
  std::vector<uint32_t> Run(int frames);
  // Runs frames until the state is 0 (run) again; false when that takes more than limit frames.
  bool RunUntilRunning(int limit = 200);

  HWND window = nullptr;
  TestGame game;
};
