// Benchmark: the shipped module's start, from DLL_Init to the end of its first frame (the start-up dialog
// is answered at once; its time is left out), against a bare program run beside it that does the same work
// with plain Direct3D 9, DirectInput 8 and DirectSound 8 calls where it can: input and sound started on a
// thread of their own while the device starts, the same pictures uploaded (the common bank's images and the
// common-data library's), a stream for the fade's quad and the cross-fade target with its mask made, and a
// first frame that draws the fade's full-screen quad. Only the sound banks it leaves out. Wall time,
// several rounds of each, paired, the order of each pair alternating, after one pair left out that pays for
// the process's first device; each round's figures and steps, then the medians, their spread (min - max)
// and the ratio.
// Then the module's steps: the same start, run through the game class on the scene bench (the framework's
// and the game's code, linked in), each step timed where it ends on its thread; the fade and the cross-fade
// target, made in the device's step, are timed again on their own once the started device is idle.
// Run it on the Wine bench: tools/wine-run module_start_benchmark.exe
#include <windows.h>
#include <d3d9.h>

#include <dinput.h>
#include <mmsystem.h>
#include <dsound.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AssetTables.h"
#include "Bank/NBNCtrl.h"
#include "DialogWatcher.h"
#include "DistPath.h"
#include "Format/Image/NdxgImageLoaders.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "ModuleStartTiming.h"
#include "NQV_FW_Fade.h"
#include "NQV_FW_Globals.h"
#include "NQV_DirectXPac.h"
#include "SceneBench.h"

namespace {
LRESULT CALLBACK BareProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// One decoded picture's frames as textures in their own format, filled by LockRect and row copies.
bool Upload(IDirect3DDevice9* device, const void* packed, uint32_t packedSize, std::vector<IDirect3DTexture9*>& textures) {
  void* decoded = nullptr;
  uint32_t size = 0;
  if (!DecodeNcmp(&decoded, &size, packed, packedSize)) return false;
  NdxgTLoadImgStateList states;
  const uint8_t* base = nullptr;
  bool ok = NdxgLoadImage(states, base, static_cast<const uint8_t*>(decoded), size, false);
  for (size_t i = 0; ok && i < states.size(); ++i) {
    const NdxgTLoadImgState& s = *states[i];
    IDirect3DTexture9* texture = nullptr;
    D3DLOCKED_RECT locked;
    ok = SUCCEEDED(device->CreateTexture(s.textureWidth, s.textureHeight, 1, 0, static_cast<D3DFORMAT>(s.format),
                                         D3DPOOL_MANAGED, &texture, nullptr)) &&
         SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0));
    if (!ok) break;
    textures.push_back(texture);
    for (int32_t y = 0; y < s.height; ++y) {
      const int32_t row = s.bottomUp ? s.height - 1 - y : y;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                  base + s.pixelOffset + static_cast<size_t>(y) * s.pitch, s.RowBytes());
    }
    texture->UnlockRect(0);
  }
  FreeNcmp(&decoded);
  return ok;
}

// Named times of a start's steps, each in milliseconds after the step before it on its thread.
struct Steps {
  std::vector<std::pair<std::string, double>> list;
  void Add(const char* step, double ms) { list.emplace_back(step, ms); }
  void Print() const {
    for (const auto& step : list) std::printf("    %-48s %8.1f ms\n", step.first.c_str(), step.second);
  }
};

// A started timer: Lap gives the milliseconds since it started or since the last lap.
struct Lap {
  double at = BenchNowMs();
  double operator()() {
    const double now = BenchNowMs(), ms = now - at;
    at = now;
    return ms;
  }
};

// The fade's quad: pre-transformed, full screen, in a colour.
struct FadeVertex {
  float x, y, z, rhw;
  DWORD diffuse, specular;
  float u, v;
};
const DWORD kFadeFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// The bare program: milliseconds from the start to its first presented frame, its steps in *steps; -1 on
// failure.
double BareStart(Steps* steps) {
  const double start = BenchNowMs();
  Lap lap;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvBareStart";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "QvBareStart", "bare", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                wc.hInstance, nullptr);
  // Input and sound on a thread of their own while the device starts.
  IDirectInput8A* input = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  IDirectSound8* sound = nullptr;
  double inputMs = 0, soundMs = 0;
  std::thread alongside([&] {
    Lap helper;
    if (SUCCEEDED(DirectInput8Create(wc.hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&input), nullptr)) &&
        SUCCEEDED(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr))) {
      keyboard->SetDataFormat(&c_dfDIKeyboard);
      keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    }
    inputMs = helper();
    if (SUCCEEDED(DirectSoundCreate8(nullptr, &sound, nullptr))) sound->SetCooperativeLevel(window, DSSCL_PRIORITY);
    soundMs = helper();
  });
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp = {};
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.BackBufferWidth = 640;
  pp.BackBufferHeight = 480;
  pp.BackBufferCount = 1;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  pp.hDeviceWindow = window;
  IDirect3DDevice9* device = nullptr;
  std::vector<IDirect3DTexture9*> textures;
  bool ok = d3d && SUCCEEDED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &pp,
                                               &device));
  steps->Add("Direct3D device", lap());
  alongside.join();
  steps->Add("input (helper thread)", inputMs);
  steps->Add("sound (helper thread)", soundMs);
  steps->Add("waiting for the helper thread", lap());
  // The fade's stream, locked once while made.
  IDirect3DVertexBuffer9* fadeStream = nullptr;
  void* locked = nullptr;
  ok = ok && SUCCEEDED(device->CreateVertexBuffer(64 * sizeof(FadeVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                  kFadeFvf, D3DPOOL_DEFAULT, &fadeStream, nullptr)) &&
       SUCCEEDED(fadeStream->Lock(0, 0, &locked, D3DLOCK_DISCARD)) && SUCCEEDED(fadeStream->Unlock());
  steps->Add("fade", lap());
  IDirect3DTexture9* target = nullptr;
  IDirect3DTexture9* mask = nullptr;
  ok = ok &&
       SUCCEEDED(device->CreateTexture(640, 480, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                       nullptr)) &&
       SUCCEEDED(device->CreateTexture(640, 480, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mask,
                                       nullptr));
  steps->Add("cross-fade target and mask", lap());
  NBNCtrl bank;
  ok = ok && bank.Load(DistPath("plugins\\Korvamo\\GameData\\").c_str(), "comm.nbn", true);
  for (int32_t i = 0; ok && i < 54; ++i) {
    NBNEntryData entry;
    if (kCommBankTable[i].type == ASSET_IMAGE) ok = bank.GetEntry(&entry, i) && Upload(device, entry.data, entry.size, textures);
  }
  HMODULE commData = LoadLibraryExA(DistPath("QvGMCD.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const char* const commDataNames[7] = {"WHITE", "FA000", "FA001", "FA002", "FA003", "FA004", "FA005"};
  for (int32_t i = 0; ok && i < 7; ++i) {
    HRSRC found = FindResourceA(commData, commDataNames[kCommDataTable[i].type], "NCMP");
    HGLOBAL loaded = found ? LoadResource(commData, found) : nullptr;
    ok = loaded && Upload(device, LockResource(loaded), SizeofResource(commData, found), textures);
  }
  steps->Add("pictures read and uploaded", lap());
  // The first frame: the fade's black quad over the cleared screen.
  const float corners[4][2] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};
  FadeVertex* quad = nullptr;
  ok = ok && SUCCEEDED(device->BeginScene()) &&
       SUCCEEDED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0)) &&
       SUCCEEDED(fadeStream->Lock(0, 4 * sizeof(FadeVertex), reinterpret_cast<void**>(&quad), D3DLOCK_NOOVERWRITE));
  if (ok) {
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i][0], corners[i][1], 0, 1, 0xFF000000u, 0, 0, 0};
    fadeStream->Unlock();
    device->SetFVF(kFadeFvf);
    device->SetStreamSource(0, fadeStream, 0, sizeof(FadeVertex));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  ok = ok && SUCCEEDED(device->EndScene()) && SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
  const double end = BenchNowMs();
  steps->Add("first frame", lap());
  for (IDirect3DTexture9* t : textures) t->Release();
  if (commData) FreeLibrary(commData);
  for (IUnknown* object : std::initializer_list<IUnknown*>{mask, target, fadeStream, device, d3d, keyboard, input, sound})
    if (object) object->Release();
  DestroyWindow(window);
  UnregisterClassA("QvBareStart", wc.hInstance);
  return ok ? end - start : -1;
}

// The module's start through the game class on the scene bench, step by step.
class StartSteps : public SceneBench {
 public:
  void TestBody() override {}
  void Open() { SceneBench::SetUp(); }
  void Close() { SceneBench::TearDown(); }

  // One start to the end of its first frame; false when it fails.
  bool Run(Steps* steps) {
    std::mutex lock;
    double mainAt = 0, helperAt = 0;
    game.onStartStep = [&](const char* step) {
      std::lock_guard<std::mutex> hold(lock);
      const bool helper = std::strstr(step, "(helper thread)") != nullptr;
      double& at = helper ? helperAt : mainAt;
      const double now = BenchNowMs();
      // The dialog's end starts both threads' clocks.
      if (at > 0) steps->Add(step, now - at);
      if (!helper && at == 0) helperAt = now;
      at = now;
    };
    const bool started = Start(SCENE_INIT);
    game.onStartStep = nullptr;
    if (!started) return false;
    Lap lap;
    lap.at = mainAt;
    steps->Add("scene resources", lap());
    if (!game.FrameMove(0)) return false;
    steps->Add("first update (the first scene made)", lap());
    game.Render();
    steps->Add("first frame drawn and presented", lap());
    // Made again on the started device once it has done all it was given, so that no lock waits behind it.
    IDirect3DQuery9* idle = nullptr;
    if (SUCCEEDED(DirectXPac->GetGraphics()->GetDevice()->CreateQuery(D3DQUERYTYPE_EVENT, &idle))) {
      idle->Issue(D3DISSUE_END);
      while (idle->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) Sleep(1);
      idle->Release();
    }
    steps->Add("(the device's queue done)", lap());
    NQV_FW_Fade fade;
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float once[2] = {1.0f, 1.0f};
    if (!fade.Init(DirectXPac->GetGraphics())) return false;
    fade.SetFadeOutIn(black, nullptr, once, 30, nullptr, once, 30);
    steps->Add("of the device step: the fade, made again", lap());
    if (!game.CreateCrossFadeTarget()) return false;
    steps->Add("of the device step: the cross-fade target, made again", lap());
    game.Release();
    return true;
  }
};

// The median of a list and its spread.
struct Spread {
  double median, low, high;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.front(), v.back()};
}
}  // namespace

int main() {
  const int kRounds = 6;
  std::vector<double> module, bare;
  Steps unused;
  const double firstModule = ModuleStartMs(), firstBare = BareStart(&unused);
  std::printf("left out, the first pair: module %.1f ms, bare %.1f ms\n", firstModule, firstBare);
  for (int round = 0; round < kRounds; ++round) {
    Steps steps;
    const bool moduleFirst = round % 2 == 0;
    if (moduleFirst) module.push_back(ModuleStartMs());
    bare.push_back(BareStart(&steps));
    if (!moduleFirst) module.push_back(ModuleStartMs());
    std::printf("round %d (%s first): module %.1f ms, bare %.1f ms; the bare steps:\n", round + 1,
                moduleFirst ? "module" : "bare", module.back(), bare.back());
    steps.Print();
    std::fflush(stdout);
    if (module.back() < 0 || bare.back() < 0) return 1;
  }
  const Spread m = SpreadOf(module), b = SpreadOf(bare);
  std::printf("wall time, median of %d rounds (min - max): module start (DLL_Init after the dialog to the end of the "
              "first frame) %.1f ms (%.1f - %.1f); bare %.1f ms (%.1f - %.1f); ratio %.2f\n",
              kRounds, m.median, m.low, m.high, b.median, b.low, b.high, m.median / b.median);
  std::fflush(stdout);
  // Without a sound device the start says so in a message box.
  DialogWatcher watcher;
  StartSteps bench;
  bench.Open();
  for (int round = 0; round < 3; ++round) {
    Steps steps;
    if (!bench.Run(&steps)) {
      std::printf("the start on the scene bench failed\n");
      bench.Close();
      return 1;
    }
    std::printf("the module's steps on the scene bench, round %d (each after the one before it on its thread):\n",
                round + 1);
    steps.Print();
    std::fflush(stdout);
  }
  bench.Close();
  return 0;
}
