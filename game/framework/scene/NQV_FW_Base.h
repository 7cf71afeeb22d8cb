#pragma once
// The reusable framework: owns the module-wide services, starts them in a fixed order, runs one scene at a
// time through a five-state machine with fades between scenes, renders, and recovers a lost device. Every
// game-specific decision is a hook of the game class.
#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "Base/NCrtRand.h"
#include "Bank/NBNCtrl.h"
#include "Base/NIniCtrl2.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "DirectX/Input/NdxInput.h"
#include "Format/dll/NDllCtrl.h"
#include "ModuleStartupBlock.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Fade.h"
#include "NQV_FW_Globals.h"
#include "NQV_FW_SceneBase.h"
#include "NQV_IptCfgCtrl.h"
#include "NQV_KeyCtrl.h"
#include "NQV_OneShootObjectCtrl.h"
#include "Util/NActSeqCtrl.h"

// The folder of a module's file with '/' separators, ending with '/'; empty when the name is unknown.
std::string ModuleFolder(HMODULE module);

template <class SceneT, class SaveStateIniT, class CommParamT>
class NQV_FW_Base : public NQV_FW_Interface<SaveStateIniT, CommParamT> {
 public:
  typedef NQV_FW_SceneBase<SceneT, SaveStateIniT, CommParamT> SceneBase;
  typedef NQVFWChangeSceneParam<SceneT> ChangeParam;
  enum : uint32_t { STATE_RUN = 0, STATE_FADE_IN = 1, STATE_FADE_OUT = 2, STATE_DELETE = 3, STATE_CREATE = 4 };

  NQV_FW_Base()
      : mc_state(STATE_CREATE), mc_requestId(static_cast<SceneT>(1)), mc_nextScene(static_cast<SceneT>(1)),
        mc_deviceLost(0), mc_paused(0), mc_crossFadeTexture(nullptr), mc_crossFadeSurface(nullptr),
        mc_savedBackBuffer(nullptr), mc_fade(nullptr), mc_screenShotPending(0), mc_cut(0) {}
  NQV_FW_Base(const NQV_FW_Base&) = delete;
  NQV_FW_Base& operator=(const NQV_FW_Base&) = delete;

  // Hooks of the game class.
  virtual bool ShowBootDialog() = 0;
  virtual void SetupKeyConfig(NQV_IptCfgCtrl* ctrl) = 0;
  virtual void ApplyKeyConfig(NQV_IptCfgCtrl* ctrl) = 0;
  virtual int GetKeyCount() = 0;
  virtual void LoadSettings() = 0;
  virtual void SaveSettings() = 0;
  virtual bool IsBootWindowed() = 0;
  virtual D3DFORMAT GetTextureFormat() = 0;
  virtual bool InitExtension() = 0;
  // Reads ahead what LoadCommonImages needs, on the start-up's helper thread while the device starts: no
  // device objects, no reports.
  virtual void PrepareCommonImages() {}
  virtual bool LoadCommonImages() = 0;
  virtual bool LoadSoundEffects() = 0;
  virtual bool LoadMusic() = 0;
  virtual bool CheckPauseRequest() = 0;
  virtual bool CreateScene(SceneT id) = 0;
  virtual bool IsPauseLocked() = 0;
  virtual bool IsExitScene(SceneT id) = 0;
  virtual ~NQV_FW_Base() { NQV_FW_Base::Release(); }
  // Safe to call repeatedly and on a partly initialised object.
  virtual void Release();

  bool Init(HWND hostWindow, HMODULE module, SceneT firstScene, const ModuleStartupBlock* block,
            const char* settingsFile, const char* keyConfigFile);
  // The step at which the last Init stopped (the caption of the message it showed, if it showed one);
  // empty when it did not stop. Several steps stop without a word, for the host to report.
  const std::string& GetFailedStep() const { return mc_failedStep; }
  bool FrameMove(int now);
  bool Render();
  bool MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool IsWindowed() const;
  bool ChangeDevice();
  // The shot is written by the next Render, between drawing and presenting: once a frame is presented
  // the back buffer's contents are undefined.
  void ScreenShot();
  bool CreateCrossFadeTarget();
  void ReleaseCrossFadeTarget();
  void DeleteScene(SceneBase*& slot);
  void DestroyScene(SceneBase*& slot);
  void ResetSceneResources();

  static bool SceneTLSpriteFilter(NdxgSBaseType* const* record);
  static bool SceneLSpriteFilter(NdxgSBaseType* const* record);

  static SceneBase* GetCurrentScene() { return stCurrentScene; }
  static SceneBase* GetPreviousScene() { return stPreviousScene; }
  uint32_t GetState() const { return mc_state; }
  // The scene the last change request named (the first scene until a scene asks for another).
  SceneT GetNextScene() const { return mc_nextScene; }
  bool IsPaused() const { return mc_paused != 0; }
  bool IsDeviceLost() const { return mc_deviceLost != 0; }
  NQV_FW_Fade* GetFade() const { return mc_fade; }
  IDirect3DTexture9* GetCrossFadeTexture() const { return mc_crossFadeTexture; }
  // The module-wide records and controls; null before Init and after Release.
  static SaveStateIniT* GetSaveStateIni() { return stSaveStateIni; }
  static CommParamT* GetCommParam() { return stCommParam; }
  static NIniCtrl2* GetIniCtrl() { return stIni; }
  static NQV_KeyCtrl* GetKeyCtrl() { return stKeyCtrl; }
  HMODULE GetModule() const { return mc_module; }

 protected:
  // Makes scene the current one and initialises it; the factory's result. A null scene (allocation
  // failure) leaves no current scene.
  bool InstallScene(SceneBase* scene) {
    stCurrentScene = scene;
    return scene && scene->Init(0);
  }
  // How a loading hook says what failed: the start-up shows it on its own thread once the hook has returned
  // false. The sound hooks run on the sound thread, where a message box would leave the host's window
  // unanswered behind it. Only the first report of a start-up is kept.
  void ReportStartFailure(const std::string& text, const char* caption) {
    if (mc_failureReport.empty()) {
      mc_failureReport = text;
      mc_failureCaption = caption;
    }
  }

 private:
  enum InitResult { INIT_OK, INIT_QUIT, INIT_FAILED };
  InitResult prvInitSteps(HWND hostWindow, HMODULE module, SceneT firstScene, const ModuleStartupBlock* block,
                          const char* settingsFile, const char* keyConfigFile, NQV_IptCfgCtrl** keyConfig);
  void prvStepStateMachine(bool* keepRunning, int now);
  void prvRunScene(bool* keepRunning, int now);
  InitResult prvFail(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
    return prvStopAt(caption);
  }
  InitResult prvStopAt(const char* step) {
    mc_failedStep = step;
    return INIT_FAILED;
  }
  // A failed hook: its report, if it made one, else the step it is.
  InitResult prvFailReported(const char* step) {
    return mc_failureReport.empty() ? prvStopAt(step) : prvFail(mc_failureReport.c_str(), mc_failureCaption.c_str());
  }

  static inline SceneBase* stCurrentScene = nullptr;
  static inline SceneBase* stPreviousScene = nullptr;
  static inline CommParamT* stCommParam = nullptr;
  static inline SaveStateIniT* stSaveStateIni = nullptr;
  static inline NIniCtrl2* stIni = nullptr;
  static inline NQV_KeyCtrl* stKeyCtrl = nullptr;

  uint32_t mc_state;
  SceneT mc_requestId;
  SceneT mc_nextScene;
  uint8_t mc_deviceLost;
  uint8_t mc_paused;
  IDirect3DTexture9* mc_crossFadeTexture;
  IDirect3DSurface9* mc_crossFadeSurface;
  IDirect3DSurface9* mc_savedBackBuffer;
  NQV_FW_Fade* mc_fade;
  uint8_t mc_screenShotPending;
  uint8_t mc_cut;  // the running change has no fade: its cross-fade target could not be made
  HWND mc_hostWindow = nullptr;
  HMODULE mc_module = nullptr;
  std::string mc_failureReport;
  std::string mc_failureCaption;
  std::string mc_failedStep;
};

#include "NQV_FW_Base.inl"
