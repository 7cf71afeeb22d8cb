/*
 * Owns the graphics, input, sound, sprite, animation and camera objects, and feeds assets from
 * bank files into them. Init creates the objects, starts input and sound on a second thread while
 * Direct3D starts on the calling one, and then sets up what needs the device; any failure there
 * ends in Release. Images and animations go from a bank entry through unpacking to the texture or
 * animation controller, sound effects go to their player as read, and music is only registered by
 * its byte range. Loading therefore needs a successful Init first.
 */
#include "NQV_DirectXPac.h"

#include <atomic>
#include <memory>
#include <new>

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
#include "NQV_UnpackedRows.h"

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

// Takes the pointer's address so that it can be cleared: a second call finds null and does
// nothing, which lets Release run on a partly built or already emptied object.
template <class T>
void Destroy(T** object) {
  if (!*object) return;
  (*object)->Release();
  delete *object;
  *object = nullptr;
}
}  // namespace

// Init calls Release before anything else, so every pointer must be null from the start.
NQV_DirectXPac::NQV_DirectXPac()
    : mc_graphics(nullptr), mc_input(nullptr), mc_soundMemory(nullptr), mc_soundStream(nullptr), mc_aniCtrl(nullptr),
      mc_tlSpriteCtrl(nullptr), mc_lSpriteCtrl(nullptr), mc_textureCtrl(nullptr), mc_camera(nullptr),
      mc_soundMemoryReady(false), mc_soundStreamReady(false) {}

bool NQV_DirectXPac::Init(HWND window, const ModuleStartupBlock* block, bool windowed,
                          const std::function<void()>& alongside) {
  // A repeated Init starts from nothing instead of leaking the objects of the first.
  Release();
  if (!block || !prvCreateObjects(*block)) {
    Release();
    return false;
  }
  // Starting DirectInput and DirectSound, with the loading that the caller adds, takes less time than
  // starting Direct3D, and none of it needs the device: it runs on a thread of its own meanwhile, the input
  // layer first. Nothing on this thread touches the players until that thread has ended.
  std::atomic<bool> inputStarted{false};
  // The two ready flags are plain, since they are read only after both sides of RunAlongside have
  // ended. inputStarted is polled while both still run and so has to be atomic.
  bool inputReady = false;
  bool deviceReady = false;
  RunAlongside(
      [&] {
        inputReady = mc_input->Initialize(window);
        // Set even when the input layer failed to start: prvInitDevice waits for this flag, and
        // without it the wait would never end.
        inputStarted = true;
        prvInitSound(window);
        if (alongside) alongside();
      },
      [&] { deviceReady = prvInitDevice(window, *block, inputStarted); });
  // The failures are told in the order in which the steps depend on each other.
  if (deviceReady && !inputReady) ErrorBox(kInitFailed, "Init DirectX Input");
  // The order of the tests counts: prvInitObjects needs the device, and the switch to full screen
  // comes last, once all objects are initialised.
  if (!deviceReady || !inputReady || !prvInitObjects() || (!windowed && !mc_graphics->SetupDevice(false))) {
    Release();
    return false;
  }
  // Held back until here because the thread that started the players shows no message box.
  prvWarnSilentSound(window);
  return true;
}

// Only constructs; starting the objects comes later. It stops at the first failure with the later
// pointers still null, and Init then releases what was made.
bool NQV_DirectXPac::prvCreateObjects(const ModuleStartupBlock& block) {
  if (!Create(&mc_graphics, "Init DirectX Graphics") ||
      !Create(&mc_input, "Init DirectX Input", static_cast<int32_t>(block.keyRepeatDelay),
              static_cast<int32_t>(block.keyRepeatInterval)) ||
      !Create(&mc_soundMemory, "Init DirectX Sound Memory", block.seSampleRate,
              static_cast<uint16_t>(block.seBitsPerSample)) ||
      !Create(&mc_soundStream, "Init DirectX Sound Stream", block.streamSampleRate,
              static_cast<uint16_t>(block.streamBitsPerSample), block.streamChannels))
    return false;
  // A capacity of 0 leaves the controller null without being an error, which is why later uses of
  // both sprite controllers test the pointer.
  if (block.screenSpriteCapacity > 0 &&
      !Create(&mc_tlSpriteCtrl, "Init DirectX TL Sprite", static_cast<int32_t>(block.screenSpriteCapacity)))
    return false;
  if (block.worldSpriteCapacity > 0 &&
      !Create(&mc_lSpriteCtrl, "Init DirectX L Sprite", static_cast<int32_t>(block.worldSpriteCapacity)))
    return false;
  return Create(&mc_aniCtrl, "Init Animation Ctrl") && Create(&mc_textureCtrl, "Init Texture Ctrl") &&
         Create(&mc_camera, "Init Camera Ctrl");
}

// Runs on the second thread and only notes the results; prvWarnSilentSound reports them from the
// calling thread.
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

// Runs on the thread that called Init, alongside the start of the input layer, and must not touch
// the input or sound objects; the atomic flag is its only link to them.
bool NQV_DirectXPac::prvInitDevice(HWND window, const ModuleStartupBlock& block,
                                   const std::atomic<bool>& inputStarted) {
  const NdxGraphicsInitType init{window, static_cast<int32_t>(block.resolutionIndex), block.showCursorInFullScreen};
  if (!mc_graphics->Initialize(init)) {
    ErrorBox(kInitFailed, "Init DirectX Graphics");
    return false;
  }
  // Setting the device up shows and activates the window, whose messages reach the input layer: it has to
  // have started by then, which it does in a fraction of Direct3D's time.
  while (!inputStarted) Sleep(1);
  // True asks for a window. Full screen is a second SetupDevice call in Init, after the objects
  // are ready.
  if (!mc_graphics->SetupDevice(true)) {
    ErrorBox(kInitFailed, "Init DirectX Graphics Device");
    return false;
  }
  return true;
}

// Follows the dependencies: the texture controller needs the device, and the sprite controllers
// need both the graphics object and the texture controller. What was started before a failure is
// left for Init to release.
bool NQV_DirectXPac::prvInitObjects() {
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

// The graphics object goes last, because the texture controller, the sprites and the camera were
// initialised from it and are released while it still exists. The sprites likewise go before the
// texture controller they were given.
void NQV_DirectXPac::Release() {
  Destroy(&mc_input);
  Destroy(&mc_soundMemory);
  Destroy(&mc_soundStream);
  mc_soundMemoryReady = mc_soundStreamReady = false;
  // The animation controller is emptied by Clear and not by a Release method, so it cannot go
  // through Destroy.
  if (mc_aniCtrl) mc_aniCtrl->Clear();
  delete mc_aniCtrl;
  mc_aniCtrl = nullptr;
  Destroy(&mc_tlSpriteCtrl);
  Destroy(&mc_lSpriteCtrl);
  Destroy(&mc_textureCtrl);
  Destroy(&mc_camera);
  Destroy(&mc_graphics);
}

// Like the other per-frame steps, this does nothing before Init or after Release, when the
// pointers are null.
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
  const bool ok = prvAddUnpacked(group, name, type, buffer, size, format);
  // The buffer goes back whether or not the asset was added, so a controller must have taken what
  // it needs from it before its load call returns.
  FreeNcmp(&buffer);
  return ok;
}

// A missing controller is a failure, but an unknown type is only noted in the debugger and counts
// as added, so it does not stop the rest of a table. Sound rows end up there as well, since only
// LoadBankEntries sends them to the player.
bool NQV_DirectXPac::prvAddUnpacked(int32_t group, const char* name, uint32_t type, const void* data, uint32_t size,
                                    D3DFORMAT format) {
  if (type == ASSET_IMAGE)
    return mc_textureCtrl && mc_textureCtrl->LoadTexture(group, name, static_cast<const uint8_t*>(data), size, format);
  if (type == ASSET_ANIMATION) return mc_aniCtrl && mc_aniCtrl->Load(group, name, data, size);
  OutputDebugStringA("未対応のデータでござる。\n");
  return true;
}

bool NQV_DirectXPac::AddUnpacked(int32_t group, const NQV_UnpackedRows& rows, D3DFORMAT format) {
  for (const NQV_UnpackedRows::Row& row : rows.Rows())
    if (!prvAddUnpacked(group, row.name, row.type, row.data.get(), row.size, format)) return false;
  return rows.IsComplete();
}

// Here the first field of a row picks the resource to read. A read that stops early shows in the
// result of AddUnpacked, after the rows that were read have been added.
bool NQV_DirectXPac::LoadCommonData(int32_t group, const char* folder, const AssetNameEntry* rows, int32_t count,
                                    D3DFORMAT format, const char* label) {
  NQV_UnpackedRows images;
  images.ReadCommonData(folder, rows, count);
  return AddUnpacked(group, images, format);
}

bool NQV_DirectXPac::LoadBankEntries(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows,
                                     const int32_t* indices, int32_t count, D3DFORMAT format, const char* label) {
  NQV_BankFile bank;
  // Null rows fail even with a count of 0, so a caller for whom an empty AssetTable means nothing
  // to load has to test the count first.
  if (!rows || !indices || !bank.Open(folder, file)) return false;
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The row is passed over together with its index, so the later pairs stay matched: for boss 2,
    // rows 3 to 7 of its block are never read.
    if (rows[i].type == ASSET_SKIP) continue;
    if (!bank.Read(indices[i], &bytes, &size)) return false;
    // Sound effects go to the player as they stand in the bank; images and animations are unpacked
    // by AddResource first.
    const bool added = rows[i].type == ASSET_SOUND
                           ? mc_soundMemory && mc_soundMemory->Load(rows[i].name, bytes.get(), size)
                           : AddResource(group, rows[i].name, rows[i].type, bytes.get(), size, format);
    if (!added) return false;
  }
  return true;
}

namespace {
// Builds 0, 1, 2 and so on, for tables whose row order is the bank order. A count of 0 or less
// still allocates one element, so null means only that memory ran out.
std::unique_ptr<int32_t[]> FirstIndices(int32_t count) {
  std::unique_ptr<int32_t[]> indices(new (std::nothrow) int32_t[count > 0 ? count : 1]);
  if (indices)
    for (int32_t i = 0; i < count; ++i) indices[i] = i;
  return indices;
}
}  // namespace

// Suits only tables that start at entry 0 of their bank; a block from the middle needs
// LoadBankEntries with its own indices.
bool NQV_DirectXPac::LoadBank(int32_t group, const char* folder, const char* file, const AssetNameEntry* rows,
                              int32_t count, D3DFORMAT format, const char* label) {
  std::unique_ptr<int32_t[]> indices = FirstIndices(count);
  return indices && LoadBankEntries(group, folder, file, rows, indices.get(), count, format, label);
}

// Passes the address of its own parameter as a list of one index, as for kFriendFaceEntry at entry
// 150.
bool NQV_DirectXPac::AddBankEntry(int32_t group, const char* folder, const char* file, const AssetNameEntry* row,
                                  int32_t index, D3DFORMAT format, const char* label) {
  return LoadBankEntries(group, folder, file, row, &index, 1, format, label);
}

// Finds each track's offset and size in the bank and hands them to the stream player with the
// folder and file name. The file must therefore stay in place and unchanged after this call.
// Tracks registered before a failure are not taken back here.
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

// Removes by name, whatever the group. It reads the first field as the asset type, so rows of
// kCommDataTable, where that field is a resource index, do not fit. Skipped rows match none of the
// tests.
void NQV_DirectXPac::RemoveResource(const AssetNameEntry* row) {
  if (!row) return;
  if (row->type == ASSET_SOUND && mc_soundMemory) mc_soundMemory->Remove(row->name);
  if (row->type == ASSET_IMAGE && mc_textureCtrl) mc_textureCtrl->Remove(row->name);
  if (row->type == ASSET_ANIMATION && mc_aniCtrl) mc_aniCtrl->Remove(row->name);
}

// Takes the same table that was loaded; a pair is removed as two rows, the animation from its
// controller and the image from the other.
void NQV_DirectXPac::RemoveResources(const AssetNameEntry* rows, int32_t count) {
  for (int32_t i = 0; i < count; ++i) RemoveResource(&rows[i]);
}

// Returns false while the global DirectXPac is null, so a scene can call it without testing that
// first.
bool LoadGameDataBank(int32_t group, const char* file, const AssetNameEntry* rows, int32_t count, const char* label) {
  return DirectXPac &&
         DirectXPac->LoadBank(group, GameDataDir.c_str(), file, rows, count, TextureFormat, label);
}
