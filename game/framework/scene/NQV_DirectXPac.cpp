#include "NQV_DirectXPac.h"

#include <cstdio>
#include <memory>
#include <new>

#include "DirectX/Graphics/NQV_CommDataResCtrl.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgCamera.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "Bank/NBNCtrl.h"
#include "DirectX/Input/NdxInput.h"
#include "DirectX/Sound/NdxSoundMemory.h"
#include "DirectX/Sound/NdxSoundStream.h"
#include "Format/Anim/NAniCtrl.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "NThread/NThreadCtrl.h"
#include "NQV_FW_Globals.h"

namespace {
void ErrorBox(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR); }

const char kNoMemory[] = "メモリ確保に失敗しました";
const char kInitFailed[] = "初期化に失敗しました";

// Makes one device object; an allocation failure says so under the object's caption.
template <class T, class... A>
bool Create(T** out, const char* caption, A... args) {
  *out = new (std::nothrow) T(args...);
  if (!*out) ErrorBox(kNoMemory, caption);
  return *out != nullptr;
}

template <class T>
void Destroy(T** object) {
  if (!*object) return;
  (*object)->Release();
  delete *object;
  *object = nullptr;
}
}  // namespace

NQV_DirectXPac::NQV_DirectXPac()
    : mc_graphics(nullptr), mc_input(nullptr), mc_soundMemory(nullptr), mc_soundStream(nullptr), mc_aniCtrl(nullptr),
      mc_tlSpriteCtrl(nullptr), mc_lSpriteCtrl(nullptr), mc_textureCtrl(nullptr), mc_camera(nullptr),
      mc_soundMemoryReady(false), mc_soundStreamReady(false) {}

bool NQV_DirectXPac::Init(HWND window, const ModuleStartupBlock* block, bool windowed,
                          const std::function<void()>& loadSound) {
  Release();
  if (!block || !prvCreateObjects(*block)) {
    Release();
    return false;
  }
  // Starting DirectSound and decoding the sound effects take about half as long as starting Direct3D, and
  // neither needs the other: the sound players start and are filled on a thread of their own meanwhile.
  // Nothing on this thread touches the players until that thread has ended.
  bool graphicsReady = false;
  RunAlongside(
      [this, window, &loadSound] {
        prvInitSound(window);
        if (loadSound) loadSound();
      },
      [&] { graphicsReady = prvInitObjects(window, *block) && (windowed || mc_graphics->SetupDevice(false)); });
  if (!graphicsReady) {
    Release();
    return false;
  }
  prvWarnSilentSound(window);
  return true;
}

bool NQV_DirectXPac::prvCreateObjects(const ModuleStartupBlock& block) {
  if (!Create(&mc_graphics, "Init DirectX Graphics") ||
      !Create(&mc_input, "Init DirectX Input", static_cast<int32_t>(block.keyRepeatDelay),
              static_cast<int32_t>(block.keyRepeatInterval)) ||
      !Create(&mc_soundMemory, "Init DirectX Sound Memory", block.seSampleRate,
              static_cast<uint16_t>(block.seBitsPerSample)) ||
      !Create(&mc_soundStream, "Init DirectX Sound Stream", block.streamSampleRate,
              static_cast<uint16_t>(block.streamBitsPerSample), block.streamChannels))
    return false;
  if (block.screenSpriteCapacity > 0 &&
      !Create(&mc_tlSpriteCtrl, "Init DirectX TL Sprite", static_cast<int32_t>(block.screenSpriteCapacity)))
    return false;
  if (block.worldSpriteCapacity > 0 &&
      !Create(&mc_lSpriteCtrl, "Init DirectX L Sprite", static_cast<int32_t>(block.worldSpriteCapacity)))
    return false;
  return Create(&mc_aniCtrl, "Init Animation Ctrl") && Create(&mc_textureCtrl, "Init Texture Ctrl") &&
         Create(&mc_camera, "Init Camera Ctrl");
}

void NQV_DirectXPac::prvInitSound(HWND window) {
  mc_soundMemoryReady = mc_soundMemory->Initialize(window);
  mc_soundStreamReady = mc_soundStream->Initialize(window);
}

// A sound system that cannot start is only a warning: the game runs on without it.
void NQV_DirectXPac::prvWarnSilentSound(HWND window) {
  if (!mc_soundMemoryReady)
    MessageBoxA(window, "ＳＥは再生されません。", "ＳＥシステム初期化失敗", MB_OK | MB_ICONWARNING);
  if (!mc_soundStreamReady)
    MessageBoxA(window, "ＢＧＭは再生されません。", "ＢＧＭシステム初期化失敗", MB_OK | MB_ICONWARNING);
}

bool NQV_DirectXPac::prvInitObjects(HWND window, const ModuleStartupBlock& block) {
  const NdxGraphicsInitType init{window, static_cast<int32_t>(block.resolutionIndex), block.showCursorInFullScreen};
  if (!mc_graphics->Initialize(init)) {
    ErrorBox(kInitFailed, "Init DirectX Graphics");
    return false;
  }
  if (!mc_graphics->SetupDevice(true)) {
    ErrorBox(kInitFailed, "Init DirectX Graphics Device");
    return false;
  }
  if (!mc_input->Initialize(window)) {
    ErrorBox(kInitFailed, "Init DirectX Input");
    return false;
  }
  if (!mc_textureCtrl->Initialize(mc_graphics->GetDevice())) {
    ErrorBox(kInitFailed, "Init Texture Ctrl");
    return false;
  }
  if (!mc_graphics->SetTextureCtrl(mc_textureCtrl)) return false;
  if (!mc_aniCtrl->Initialize()) {
    ErrorBox(kInitFailed, "Init Animation Ctrl");
    return false;
  }
  if (mc_tlSpriteCtrl && !mc_tlSpriteCtrl->Initialize(mc_graphics, mc_textureCtrl)) {
    ErrorBox(kInitFailed, "DirectX TL Sprite");
    return false;
  }
  if (mc_lSpriteCtrl && !mc_lSpriteCtrl->Initialize(mc_graphics, mc_textureCtrl)) {
    ErrorBox(kInitFailed, "DirectX L Sprite");
    return false;
  }
  if (!mc_camera->Initialize(mc_graphics)) {
    ErrorBox(kInitFailed, "DirectX Camera");
    return false;
  }
  return true;
}

void NQV_DirectXPac::Release() {
  Destroy(&mc_input);
  Destroy(&mc_soundMemory);
  Destroy(&mc_soundStream);
  mc_soundMemoryReady = mc_soundStreamReady = false;
  if (mc_aniCtrl) mc_aniCtrl->Clear();
  delete mc_aniCtrl;
  mc_aniCtrl = nullptr;
  Destroy(&mc_tlSpriteCtrl);
  Destroy(&mc_lSpriteCtrl);
  Destroy(&mc_textureCtrl);
  Destroy(&mc_camera);
  Destroy(&mc_graphics);
}

void NQV_DirectXPac::UpdateInput() {
  if (mc_input) mc_input->Update();
}

void NQV_DirectXPac::UpdateSound() {
  if (mc_soundMemory) mc_soundMemory->FrameMove();
  if (mc_soundStream) mc_soundStream->FrameMove();
}

void NQV_DirectXPac::FlushSpriteDeletions() {
  if (mc_tlSpriteCtrl) mc_tlSpriteCtrl->FrameMove();
  if (mc_lSpriteCtrl) mc_lSpriteCtrl->FrameMove();
}

void NQV_DirectXPac::UpdateCamera() {
  if (mc_camera) mc_camera->FrameMove();
}

bool NQV_DirectXPac::AddResource(int32_t group, const char* name, uint32_t type, const void* packedData,
                                 uint32_t packedSize, D3DFORMAT format) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!DecodeNcmp(&buffer, &size, packedData, packedSize)) return false;
  bool ok = true;
  if (type == ASSET_IMAGE)
    ok = mc_textureCtrl && mc_textureCtrl->LoadTexture(group, name, static_cast<const uint8_t*>(buffer), size, format);
  else if (type == ASSET_ANIMATION)
    ok = mc_aniCtrl && mc_aniCtrl->Load(group, name, buffer, size);
  else
    OutputDebugStringA("未対応のデータでござる。\n");
  FreeNcmp(&buffer);
  return ok;
}

bool NQV_DirectXPac::LoadCommonData(int32_t group, const char* folder, const AssetNameEntry* rows, int32_t count,
                                    D3DFORMAT format, const char* label) {
  NQV_CommDataResCtrl library;
  if (!library.Load(folder)) return false;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    const uint8_t* image = library.GetResource(static_cast<int32_t>(rows[i].type), &size);
    if (!image || !AddResource(group, rows[i].name, ASSET_IMAGE, image, size, format)) return false;
  }
  return true;
}

bool NQV_DirectXPac::LoadBankEntries(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows,
                                     const int32_t* indices, int32_t count, D3DFORMAT format, const char* label) {
  NBNCtrl bank;
  if (!rows || !indices || !bank.Load(folder, file, false)) return false;
  const std::string path = std::string(folder ? folder : "") + (file ? file : "");
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  std::unique_ptr<uint8_t[]> buffer;
  for (int32_t i = 0; i < count && ok; ++i) {
    if (rows[i].type == ASSET_SKIP) continue;
    // The directory was checked against the file's length when the bank was loaded.
    NBNEntryRange range;
    buffer.reset();
    ok = bank.GetEntryRange(&range, indices[i]);
    if (ok) {
      buffer.reset(new (std::nothrow) uint8_t[range.size ? range.size : 1]);
      ok = buffer && std::fseek(f, static_cast<long>(range.offset), SEEK_SET) == 0 &&
           std::fread(buffer.get(), 1, range.size, f) == range.size;
    }
    if (!ok) break;
    if (rows[i].type == ASSET_SOUND)
      ok = mc_soundMemory && mc_soundMemory->Load(rows[i].name, buffer.get(), range.size);
    else
      ok = AddResource(group, rows[i].name, rows[i].type, buffer.get(), range.size, format);
  }
  std::fclose(f);
  return ok;
}

namespace {
std::unique_ptr<int32_t[]> FirstIndices(int32_t count) {
  std::unique_ptr<int32_t[]> indices(new (std::nothrow) int32_t[count > 0 ? count : 1]);
  if (indices)
    for (int32_t i = 0; i < count; ++i) indices[i] = i;
  return indices;
}
}  // namespace

bool NQV_DirectXPac::LoadBank(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows,
                              int32_t count, D3DFORMAT format, const char* label) {
  std::unique_ptr<int32_t[]> indices = FirstIndices(count);
  return indices && LoadBankEntries(group, folder, file, rows, indices.get(), count, format, label);
}

bool NQV_DirectXPac::AddBankEntry(int32_t group, const char* folder, const char* file, const AssetNameEntry* row,
                                  int32_t index, D3DFORMAT format, const char* label) {
  return LoadBankEntries(group, folder, file, row, &index, 1, format, label);
}

bool NQV_DirectXPac::LoadSoundBank(const char* folder, const char* file, const MusicNameEntry* rows,
                                   const int32_t* indices, int32_t count, const char* label) {
  NBNCtrl bank;
  if (!rows || !indices || !mc_soundStream || !bank.Load(folder, file, false)) return false;
  for (int32_t i = 0; i < count; ++i) {
    NBNEntryRange range;
    if (!bank.GetEntryRange(&range, indices[i]) ||
        !mc_soundStream->Load(rows[i].name, folder, file, static_cast<int32_t>(rows[i].kind), rows[i].loopStart,
                              range.offset, range.size))
      return false;
  }
  return true;
}

bool NQV_DirectXPac::LoadMusicBank(const char* folder, const char* file, const MusicNameEntry* rows, int32_t count,
                                   const char* label) {
  std::unique_ptr<int32_t[]> indices = FirstIndices(count);
  return indices && LoadSoundBank(folder, file, rows, indices.get(), count, label);
}

void NQV_DirectXPac::RemoveResource(const AssetNameEntry* row) {
  if (!row) return;
  if (row->type == ASSET_SOUND && mc_soundMemory) mc_soundMemory->Remove(row->name);
  if (row->type == ASSET_IMAGE && mc_textureCtrl) mc_textureCtrl->Remove(row->name);
  if (row->type == ASSET_ANIMATION && mc_aniCtrl) mc_aniCtrl->Remove(row->name);
}

void NQV_DirectXPac::RemoveResources(const AssetNameEntry* rows, int32_t count) {
  for (int32_t i = 0; i < count; ++i) RemoveResource(&rows[i]);
}

bool LoadGameDataBank(int32_t group, const char* file, const AssetNameEntry* rows, int32_t count, const char* label) {
  return DirectXPac &&
         DirectXPac->LoadBank(group, GameDataDir.c_str(), file, rows, count, TextureFormat, label);
}
