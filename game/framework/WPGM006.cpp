/*
 * Connects the game to its framework: settings, key configuration, common resources, sound, scenes
 * and pause. InitExtension creates the random generator and the key table and passes the shared
 * services on; Release takes both down again. PrepareCommonImages has to run before
 * LoadCommonImages, which hands the prepared data to the DirectX layer and then drops it.
 */
#include "WPGM006.h"

#include <new>
#include <string>

#include "AssetTables.h"
#include "Base/NRandom.h"
#include "BootDialog.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "GameServices.h"
#include "GameSound.h"
#include "KeyConfig.h"
#include "NQV_KeyCtrl.h"
#include "SC_GameMain.h"
#include "SceneFactory.h"

// Both globals are null until InitExtension fills them and again after Release.
NRandom* GameRandom = nullptr;
NdxiVirtualButtonType** KeyStateTable = nullptr;

WPGM006::~WPGM006() {
  // The base Release runs twice on this path, once inside this call and once below, so it has to
  // bear repetition.
  WPGM006::Release();
  NQV_FW_Base::Release();
}

void WPGM006::Release() {
  NQV_FW_Base::Release();
  mc_commonImages.Clear();
  mc_commonData.Clear();
  // The button records belong to the input layer; only the array of pointers is freed.
  delete[] KeyStateTable;
  KeyStateTable = nullptr;
  delete GameRandom;
  GameRandom = nullptr;
}

bool WPGM006::ShowBootDialog() {
  // Without the leading colons the name would find this member, which takes no arguments. The same
  // holds for the other forwarding methods.
  return ::ShowBootDialog(GetModule(), GetIniCtrl(), GetSaveStateIni(), HostDir.c_str());
}

void WPGM006::SetupKeyConfig(NQV_IptCfgCtrl* ctrl) { AppendDefaultKeyGroups(ctrl->GetGroups()); }

void WPGM006::ApplyKeyConfig(NQV_IptCfgCtrl* ctrl) { ::ApplyKeyConfig(ctrl, DirectXPac->GetInput()); }

void WPGM006::LoadSettings() {
  // Without an ini store the settings keep the values they have.
  if (GetIniCtrl()) ::LoadSettings(*GetSaveStateIni(), *GetIniCtrl());
}

void WPGM006::SaveSettings() {
  if (GetIniCtrl()) ::SaveSettings(*GetSaveStateIni(), *GetIniCtrl());
}

bool WPGM006::IsBootWindowed() { return GetSaveStateIni()->BootWin != 0; }

D3DFORMAT WPGM006::GetTextureFormat() {
  // The codes are Direct3D's own numbers, so a cast is enough: choice 1 gives 21, D3DFMT_A8R8G8B8.
  return static_cast<D3DFORMAT>(GetTextureFormatCode(GetSaveStateIni()->TexFmt));
}

bool WPGM006::InitExtension() {
  // A failure further down leaves this object in place for Release to delete.
  GameRandom = new (std::nothrow) NRandom();
  if (!GameRandom) return false;
  KeyStateTable = new (std::nothrow) NdxiVirtualButtonType*[kKeyCount];
  if (!KeyStateTable) return false;
  for (int i = 0; i < kKeyCount; ++i) KeyStateTable[i] = DirectXPac->GetInput()->GetButtonState(i);
  PickFadePattern();
  // Void pointers carry no type, so position alone tells the receiver which service is which; the
  // order has to agree with SetGameServices.
  const void* const services[6] = {DirectXPac->GetLSpriteCtrl(), DirectXPac->GetTLSpriteCtrl(),
                                   DirectXPac->GetTextureCtrl(),  DirectXPac->GetSoundMemory(),
                                   DirectXPac->GetAniCtrl(),      GameRandom};
  SetGameServices(services);
  return true;
}

// Missing or damaged game data would otherwise end the start-up without a word.
bool WPGM006::ReportLoad(bool loaded, const std::string& path) {
  // The result is passed through, so calls can be chained with && and only the first failure shows
  // a message.
  if (!loaded) ReportStartFailure("ゲームデータを読み込めませんでした。\r\n" + path, "Load Game Data");
  return loaded;
}

void WPGM006::PrepareCommonImages() {
  // Nothing is reported at this step; messages come from LoadCommonImages.
  mc_commonImages.ReadBank(GameDataDir.c_str(), "comm.nbn", kCommBankTable, 54);
  mc_commonData.ReadCommonData(HostDir.c_str(), kCommDataTable, 7);
}

bool WPGM006::LoadCommonImages() {
  const bool loaded =
      ReportLoad(DirectXPac->AddUnpacked(RESOURCE_GROUP_COMMON, mc_commonImages, TextureFormat),
                 GameDataDir + "comm.nbn") &&
      ReportLoad(DirectXPac->AddUnpacked(RESOURCE_GROUP_COMMON, mc_commonData, TextureFormat), HostDir + "QvGMCD.dll");
  // Cleared on failure too, since the unpacked data has no further use here.
  mc_commonImages.Clear();
  mc_commonData.Clear();
  return loaded;
}

bool WPGM006::LoadSoundEffects() {
  // The stored level becomes a factor first, so level 2 sets 0.93.
  DirectXPac->GetSoundMemory()->SetVolume(GetVolumeFactor(GetSaveStateIni()->Se));
  return ReportLoad(DirectXPac->LoadBank(RESOURCE_GROUP_COMMON, GameDataDir.c_str(), "se.nbn", kSoundEffectTable,
                                         65, TextureFormat, "ＳＥ"),
                    GameDataDir + "se.nbn");
}

bool WPGM006::LoadMusic() {
  NdxSoundStream* stream = DirectXPac->GetSoundStream();
  stream->SetBgmVolume(GetVolumeFactor(GetSaveStateIni()->Bgm));
  stream->SetJingleVolume(GetVolumeFactor(GetSaveStateIni()->Jingle));
  return ReportLoad(DirectXPac->LoadMusicBank(GameDataDir.c_str(), "bgm.nbn", kMusicTable, 14, "ＢＧＭ／ジングル"),
                    GameDataDir + "bgm.nbn");
}

namespace {
// Index into KeyStateTable, so it has to stay below kKeyCount.
const int kPauseKey = 16;
}  // namespace

// Only the stage can be paused, while its pause is allowed and no demo plays.
bool WPGM006::CheckPauseRequest() {
  SceneBase* scene = GetCurrentScene();
  // The id check has to come before the cast below, because static_cast does not test the scene's
  // real type.
  if (!scene || (scene->GetId() != SCENE_GAMEMAIN && scene->GetId() != SCENE_GAMEMAIN_RETRY)) return false;
  SC_GameMain* stage = static_cast<SC_GameMain*>(scene);
  // The table and its entry are tested before pushed is read, as the table is null outside the
  // span from InitExtension to Release.
  if (!KeyStateTable || !KeyStateTable[kPauseKey] || !KeyStateTable[kPauseKey]->pushed || !stage->pauseAllowed ||
      IsPauseLocked()) {
    return false;
  }
  stage->OpenPauseWindow();
  PlaySe(DirectXPac->GetSoundMemory(), "SE_PAUSE", 1.0f);
  return true;
}

bool WPGM006::CreateScene(SceneEnum id) { return InstallScene(NewScene(id)); }

// Without a game-wide record the pause counts as unlocked.
bool WPGM006::IsPauseLocked() { return GetCommParam() && GetCommParam()->demoNumber != 0; }
