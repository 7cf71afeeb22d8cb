// Member definitions of NQV_FW_Base; included by NQV_FW_Base.h only.

#define NQV_FW_BASE_TEMPLATE template <class SceneT, class SaveStateIniT, class CommParamT>
#define NQV_FW_BASE NQV_FW_Base<SceneT, SaveStateIniT, CommParamT>

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::Init(HWND hostWindow, HMODULE module, SceneT firstScene, const ModuleStartupBlock* block,
                       const char* settingsFile, const char* keyConfigFile) {
  Release();
  mc_failureReport.clear();
  mc_failedStep.clear();
  NQV_IptCfgCtrl* keyConfig = nullptr;
  const InitResult result = prvInitSteps(hostWindow, module, firstScene, block, settingsFile, keyConfigFile, &keyConfig);
  // Quitting in the start-up dialog is no failure: nothing is released here.
  if (result == INIT_FAILED) Release();
  // The key configuration is written whatever happened after it was read.
  if (keyConfig) {
    keyConfig->SaveFile();
    keyConfig->Release();
    delete keyConfig;
  }
  return result == INIT_OK;
}

NQV_FW_BASE_TEMPLATE
typename NQV_FW_BASE::InitResult NQV_FW_BASE::prvInitSteps(HWND hostWindow, HMODULE module, SceneT firstScene,
                                                           const ModuleStartupBlock* block,
                                                           const char* settingsFile, const char* keyConfigFile,
                                                           NQV_IptCfgCtrl** keyConfig) {
  static const char kNoMemory[] = "メモリ確保に失敗しました";
  static const char kInitFailed[] = "初期化に失敗しました";
  if (!hostWindow || !module || !block) return prvStopAt("Check Arguments");
  NCrtSrand(GetTickCount());
  mc_hostWindow = hostWindow;
  mc_module = module;
  mc_nextScene = firstScene;
  mc_state = STATE_CREATE;

  stCommParam = new (std::nothrow) CommParamT();
  if (!stCommParam) return prvFail(kNoMemory, "Init CmParam");
  if (!stCommParam->Init()) return prvFail(kInitFailed, "Init CmParam");
  stSaveStateIni = new (std::nothrow) SaveStateIniT();
  if (!stSaveStateIni) return prvFail(kNoMemory, "Init SvStateIni");

  // A module without a positive build number in its version block is not a game module of this system.
  char path[MAX_PATH] = {};
  if (!GetModuleFileNameA(module, path, sizeof path)) return prvStopAt("Find Module File");
  if (std::atoi(ReadVersionString(path, "PrivateBuild").c_str()) <= 0) return prvStopAt("Check Module Version");

  HostDir = ModuleFolder(reinterpret_cast<HMODULE>(GetWindowLongPtrA(hostWindow, GWLP_HINSTANCE)));
  ModuleDir = ModuleFolder(module);
  if (HostDir.empty() || ModuleDir.empty()) return prvStopAt("Find Module Folders");
  GameDataDir = ModuleDir + "GameData/";

  if (settingsFile) {
    stIni = new (std::nothrow) NIniCtrl2();
    if (!stIni) return prvFail(kNoMemory, "Init Vemo Ini Ctrl");
    stIni->Open(ModuleDir.c_str(), settingsFile);
    LoadSettings();
  }
  if (keyConfigFile) {
    *keyConfig = new (std::nothrow) NQV_IptCfgCtrl();
    if (!*keyConfig) return prvStopAt("Create Key Config");
    const std::string title = ReadVersionString(path, "ProductName") + " キーコンフィグ";
    if (!(*keyConfig)->Initialize((ModuleDir + keyConfigFile).c_str(), title.c_str())) {
      // Without a word the game would simply not start.
      if ((*keyConfig)->IsFolderUnwritable()) ShowUnwritableFolderMessage((*keyConfig)->GetPath().c_str());
      return prvStopAt("Init Key Config");
    }
    SetupKeyConfig(*keyConfig);
    if (!(*keyConfig)->WriteShared(kKeyConfigMappingName)) return prvStopAt("Share Key Config");
  }
  const bool start = ShowBootDialog();
  if (*keyConfig) (*keyConfig)->ReadShared();
  if (!start) return INIT_QUIT;

  // The sound banks load, and the common images are read ahead, on the device owner's helper thread while
  // the graphics start; the sound's result counts in its place below. Without a sound device the banks are
  // not loaded; the game runs silent.
  bool soundLoaded = false;
  const std::function<void()> alongside = [this, &soundLoaded] {
    soundLoaded = (!DirectXPac->HasSoundEffectDevice() || LoadSoundEffects()) &&
                  (!DirectXPac->HasMusicDevice() || LoadMusic());
    if (soundLoaded) PrepareCommonImages();
  };
  if (!DirectXPac) {
    DirectXPac = new (std::nothrow) NQV_DirectXPac();
    if (!DirectXPac) return prvStopAt("Create DirectX Pac");
    if (!DirectXPac->Init(hostWindow, block, IsBootWindowed(), alongside))
      return prvFail(kInitFailed, "Init DirectX Pac");
  } else {
    alongside();
  }
  mc_fade = new (std::nothrow) NQV_FW_Fade();
  if (!mc_fade) return prvFail("フェードクラスメモリ確保に失敗しました", "Create Fade Class");
  if (!mc_fade->Init(DirectXPac->GetGraphics()))
    return prvFail("フェードクラスの初期化に失敗しました", "Init Fade Class");
  // The first scene fades in from black.
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const float once[2] = {1.0f, 1.0f};
  mc_fade->SetFadeOutIn(black, nullptr, once, 30, nullptr, once, 30);
  if (!CreateCrossFadeTarget()) return prvStopAt("Create Cross Fade Target");
  if (!soundLoaded) return prvFailReported("Load Sound");

  ApplyKeyConfig(*keyConfig);
  stKeyCtrl = new (std::nothrow) NQV_KeyCtrl();
  if (!stKeyCtrl) return prvFail("キーフラグ制御メモリ確保に失敗しました", "Init DirectX Input Key Ctrl");
  if (!stKeyCtrl->Init(GetKeyCount(), DirectXPac->GetInput()))
    return prvFail("キーフラグ制御初期化に失敗しました", "Init DirectX Input Key Ctrl");
  ActSeqCtrl = new (std::nothrow) NActSeqCtrl();
  if (!ActSeqCtrl)
    return prvFail("アクションシーケンス制御メモリ確保に失敗しました", "Init Action Sequence Ctrl");
  ActSeqCtrl->Clear();
  OneShootObjectCtrl = new (std::nothrow) NQV_OneShootObjectCtrl();
  if (!OneShootObjectCtrl)
    return prvFail("ワンショットオブジェクト制御メモリ確保に失敗しました", "Create One Shoot Object Ctrl");
  if (!OneShootObjectCtrl->Init())
    return prvFail("ワンショットオブジェクト制御初期化に失敗しました", "Init One Shoot Object Ctrl");

  TextureFormat = GetTextureFormat();
  if (NdxgTLSpriteCtrl* screen = DirectXPac->GetTLSpriteCtrl()) screen->drawFilter = &SceneTLSpriteFilter;
  if (NdxgLSpriteCtrl* world = DirectXPac->GetLSpriteCtrl()) world->drawFilter = &SceneLSpriteFilter;
  if (!LoadCommonImages()) return prvFailReported("Load Common Images");
  if (!InitExtension()) return prvFailReported("Init Extension");
  SetBankDataDir(GameDataDir.c_str());
  ResetSceneResources();
  return INIT_OK;
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::Release() {
  auto destroy = [](SceneBase*& slot) {
    if (!slot) return;
    slot->Release();
    delete slot;
    slot = nullptr;
  };
  destroy(stCurrentScene);
  destroy(stPreviousScene);
  ReleaseCrossFadeTarget();
  if (stIni) {
    SaveSettings();
    stIni->Save();
  }
  if (OneShootObjectCtrl) {
    OneShootObjectCtrl->Clear();
    delete OneShootObjectCtrl;
    OneShootObjectCtrl = nullptr;
  }
  if (stIni) {
    stIni->Clear();
    delete stIni;
    stIni = nullptr;
  }
  delete mc_fade;
  mc_fade = nullptr;
  delete stCommParam;
  stCommParam = nullptr;
  delete stSaveStateIni;
  stSaveStateIni = nullptr;
  if (stKeyCtrl) {
    stKeyCtrl->Release();
    delete stKeyCtrl;
    stKeyCtrl = nullptr;
  }
  if (ActSeqCtrl) {
    ActSeqCtrl->Clear();
    delete ActSeqCtrl;
    ActSeqCtrl = nullptr;
  }
  if (DirectXPac) {
    DirectXPac->Release();
    delete DirectXPac;
    DirectXPac = nullptr;
  }
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::FrameMove(int now) {
  if (!DirectXPac) return false;
  // Frames are skipped while the device is lost; Render recovers it.
  if (mc_deviceLost) return true;
  // One draw per frame, so every later draw depends on the number of frames run.
  NCrtRand();
  DirectXPac->UpdateInput();
  DirectXPac->UpdateSound();
  if (ActSeqCtrl) ActSeqCtrl->Update();
  if (NdxgTextureCtrl* textures = DirectXPac->GetTextureCtrl()) textures->FrameMove();

  if (!mc_paused && !IsPauseLocked() && mc_state == STATE_RUN && CheckPauseRequest()) {
    mc_paused = 1;
    // The key that paused is not seen as pushed again in this frame.
    DirectXPac->UpdateInput();
  }
  if (!mc_paused) {
    for (SceneBase* scene : {stCurrentScene, stPreviousScene}) {
      if (!scene) continue;
      scene->PreUpdate(mc_state);
      scene->UpdateAnimations();
    }
    DirectXPac->FlushSpriteDeletions();
  } else {
    if (stCurrentScene) stCurrentScene->PausedPreUpdate(mc_state);
    if (stPreviousScene) stPreviousScene->PausedPreUpdate(mc_state);
  }

  bool keepRunning = true;
  prvStepStateMachine(&keepRunning, now);
  if (!keepRunning) return false;

  if (!mc_paused) {
    for (SceneBase* scene : {stCurrentScene, stPreviousScene}) {
      if (!scene) continue;
      scene->Update(mc_state);
      scene->UpdateOneShotObjects();
    }
    DirectXPac->UpdateCamera();
  } else {
    if (stCurrentScene) stCurrentScene->PausedUpdate(mc_state);
    if (stPreviousScene) stPreviousScene->PausedUpdate(mc_state);
  }
  return true;
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::prvRunScene(bool* keepRunning, int now) {
  if (!stCurrentScene) return;
  ChangeParam request(mc_requestId, mc_fade);
  if (!mc_paused) {
    if (!stCurrentScene->Move(&request, now)) {
      *keepRunning = false;
      return;
    }
    stCurrentScene->MoveOneShotObjects();
  } else {
    const bool stayPaused = stCurrentScene->PausedMove(&request, now);
    if (request.id == mc_requestId && !stayPaused) mc_paused = 0;
  }
  if (request.id != mc_requestId) {
    mc_nextScene = request.id;
    // A cross-fade needs its target, which a device reset may have left unmade: it is tried again here,
    // and without it the change cuts.
    mc_cut = mc_fade && mc_fade->IsCrossFade() && !mc_crossFadeSurface && !CreateCrossFadeTarget();
    if (mc_fade && !mc_cut) mc_fade->StartFadeOut();
    mc_state = STATE_FADE_OUT;
  }
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::prvStepStateMachine(bool* keepRunning, int now) {
  switch (mc_state) {
    case STATE_RUN:
      prvRunScene(keepRunning, now);
      break;
    case STATE_FADE_IN:
      if (!mc_fade || !mc_fade->Update()) {
        DeleteScene(stPreviousScene);
        mc_state = STATE_RUN;
      }
      break;
    case STATE_FADE_OUT:
      if (mc_fade && !mc_cut && mc_fade->Update()) break;
      if (IsExitScene(mc_nextScene)) {
        // The group stays loaded; the release at shut-down frees it.
        DestroyScene(stCurrentScene);
        *keepRunning = false;
      } else if (mc_fade && !mc_cut && mc_fade->IsCrossFade()) {
        stPreviousScene = stCurrentScene;
        stCurrentScene = nullptr;
        mc_state = STATE_CREATE;
      } else {
        mc_state = STATE_DELETE;
      }
      break;
    case STATE_DELETE:
      DeleteScene(stCurrentScene);
      ResetSceneResources();
      mc_state = STATE_CREATE;
      break;
    case STATE_CREATE: {
      SetListenerPosition(0.0f, 0.0f, -300.0f);
      const bool created = CreateScene(mc_nextScene);
      SetListenerPosition(320.0f, -240.0f, -300.0f);
      if (created) {
        mc_paused = 0;
        if (mc_fade && !mc_cut) mc_fade->StartFadeIn();
        mc_state = mc_cut ? STATE_RUN : STATE_FADE_IN;
        mc_cut = 0;
      } else {
        DestroyScene(stPreviousScene);
        *keepRunning = false;
      }
      break;
    }
    default:
      break;
  }
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::DeleteScene(SceneBase*& slot) {
  if (!slot) return;
  const int32_t group = slot->GetGroup();
  slot->Release();
  delete slot;
  slot = nullptr;
  ReleaseSceneGroup(group);
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::DestroyScene(SceneBase*& slot) {
  if (!slot) return;
  slot->Release();
  delete slot;
  slot = nullptr;
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::ResetSceneResources() {
  StopSceneSounds();
  ResetSceneSprites();
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::Render() {
  NdxGraphics* graphics = DirectXPac ? DirectXPac->GetGraphics() : nullptr;
  if (!graphics || !stCurrentScene || !graphics->GetDevice()) return true;
  if (mc_deviceLost) {
    // Default-pool targets must be gone before the device can be reset; they are made again afterwards.
    ReleaseCrossFadeTarget();
    if (!graphics->SetupDevice(graphics->IsWindowed())) return true;
    // Without the target the game goes on; the next change makes it again or cuts.
    CreateCrossFadeTarget();
    mc_deviceLost = 0;
  }
  if (graphics->BeginScene(true, 0.0f, 0.0f, 0.0f, 1.0f) != 0) {
    mc_deviceLost = 1;
    return true;
  }
  IDirect3DDevice9* d = graphics->GetDevice();
  IDirect3DTexture9* previousImage = nullptr;
  if (stPreviousScene && mc_fade && mc_fade->IsCrossFade() && mc_crossFadeSurface) {
    RenderingPreviousScene = true;
    d->SetRenderTarget(0, mc_crossFadeSurface);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    stPreviousScene->Render();
    d->SetRenderTarget(0, mc_savedBackBuffer);
    previousImage = mc_crossFadeTexture;
  }
  RenderingPreviousScene = false;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  stCurrentScene->Render();
  if (mc_fade) mc_fade->Draw(previousImage);
  graphics->EndScene();
  if (mc_screenShotPending) {
    graphics->SaveScreenShot(ModuleDir.c_str());
    mc_screenShotPending = 0;
  }
  if (graphics->Present() != 0) mc_deviceLost = 1;
  return true;
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DirectXPac && DirectXPac->GetInput() && DirectXPac->GetInput()->OnMessage(window, message, wParam, lParam))
    return true;
  if (stCurrentScene && stCurrentScene->MessageProc(window, message, wParam, lParam)) return true;
  return stPreviousScene && stPreviousScene->MessageProc(window, message, wParam, lParam);
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::IsWindowed() const {
  NdxGraphics* graphics = DirectXPac ? DirectXPac->GetGraphics() : nullptr;
  return !graphics || graphics->IsWindowed();
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::ChangeDevice() {
  NdxGraphics* graphics = DirectXPac ? DirectXPac->GetGraphics() : nullptr;
  if (!graphics || !graphics->GetDevice()) return false;
  ReleaseCrossFadeTarget();
  const bool windowed = graphics->IsWindowed();
  if (!graphics->SetupDevice(!windowed) && !graphics->SetupDevice(windowed)) return false;
  CreateCrossFadeTarget();
  return true;
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::ScreenShot() {
  if (DirectXPac && DirectXPac->GetGraphics()) mc_screenShotPending = 1;
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::CreateCrossFadeTarget() {
  // Whatever an earlier call made is given back first, so a repeated call leaks nothing.
  ReleaseCrossFadeTarget();
  NdxGraphics* graphics = DirectXPac ? DirectXPac->GetGraphics() : nullptr;
  IDirect3DDevice9* d = graphics ? graphics->GetDevice() : nullptr;
  if (!d || FAILED(d->GetRenderTarget(0, &mc_savedBackBuffer))) {
    ReleaseCrossFadeTarget();
    return false;
  }
  D3DSURFACE_DESC desc;
  if (FAILED(mc_savedBackBuffer->GetDesc(&desc)) ||
      FAILED(d->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                              &mc_crossFadeTexture, nullptr)) ||
      FAILED(mc_crossFadeTexture->GetSurfaceLevel(0, &mc_crossFadeSurface)) || !mc_fade ||
      !mc_fade->CreateMaskTarget(desc)) {
    ReleaseCrossFadeTarget();
    return false;
  }
  D3DVIEWPORT9 vp;
  if (SUCCEEDED(d->GetViewport(&vp)) && DirectXPac->GetInput())
    DirectXPac->GetInput()->SetScreenSize(static_cast<int32_t>(vp.Width), static_cast<int32_t>(vp.Height));
  return true;
}

NQV_FW_BASE_TEMPLATE
void NQV_FW_BASE::ReleaseCrossFadeTarget() {
  if (mc_fade) mc_fade->ReleaseMaskTarget();
  if (mc_savedBackBuffer) mc_savedBackBuffer->Release();
  if (mc_crossFadeSurface) mc_crossFadeSurface->Release();
  if (mc_crossFadeTexture) mc_crossFadeTexture->Release();
  mc_savedBackBuffer = nullptr;
  mc_crossFadeSurface = nullptr;
  mc_crossFadeTexture = nullptr;
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::SceneTLSpriteFilter(NdxgSBaseType* const* record) {
  SceneBase* scene = RenderingPreviousScene ? stPreviousScene : stCurrentScene;
  return !scene || scene->FilterTLSprite(record);
}

NQV_FW_BASE_TEMPLATE
bool NQV_FW_BASE::SceneLSpriteFilter(NdxgSBaseType* const* record) {
  SceneBase* scene = RenderingPreviousScene ? stPreviousScene : stCurrentScene;
  return !scene || scene->FilterLSprite(record);
}

#undef NQV_FW_BASE
#undef NQV_FW_BASE_TEMPLATE
