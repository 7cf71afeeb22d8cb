#pragma once
// The game class: every game-specific decision of the framework for this game.
#include "CommParam.h"
#include "NQV_FW_Base.h"
#include "NQV_UnpackedRows.h"
#include "SaveStateIni.h"
#include "SceneEnum.h"
#include "WPGM006_SceneBase.h"

class NRandom;
struct NdxiVirtualButtonType;

// Module-wide values the game sets up at start-up: the shared random generator and the state records of
// the game's 17 virtual buttons (an entry is null while its button has no binding).
extern NRandom* GameRandom;
extern NdxiVirtualButtonType** KeyStateTable;

class WPGM006 : public NQV_FW_Base<SceneEnum, SaveStateIniType, CommParamType>, public WPGM006_Interface {
 public:
  WPGM006() {}
  ~WPGM006() override;

  bool ShowBootDialog() override;
  void SetupKeyConfig(NQV_IptCfgCtrl* ctrl) override;
  void ApplyKeyConfig(NQV_IptCfgCtrl* ctrl) override;
  int GetKeyCount() override { return kKeyCount; }
  void LoadSettings() override;
  void SaveSettings() override;
  bool IsBootWindowed() override;
  D3DFORMAT GetTextureFormat() override;
  bool InitExtension() override;
  void PrepareCommonImages() override;
  bool LoadCommonImages() override;
  bool LoadSoundEffects() override;
  bool LoadMusic() override;
  bool CheckPauseRequest() override;
  bool CreateScene(SceneEnum id) override;
  bool IsPauseLocked() override;
  bool IsExitScene(SceneEnum id) override { return id == SCENE_EXIT; }
  void Release() override;

 private:
  bool ReportLoad(bool loaded, const std::string& path);

  NQV_UnpackedRows mc_commonImages;
  NQV_UnpackedRows mc_commonData;
};
