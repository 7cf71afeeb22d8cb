// Benchmark: the shipped module's start, from DLL_Init to the end of its first frame (the start-up dialog
// is answered at once; its time is left out), against a bare program run beside it that creates the same
// device and uploads the same pictures (the common bank's images and the common-data library's) with plain
// Direct3D 9 calls, then draws one empty frame. Wall time, several rounds of each, paired, the order of each
// pair alternating, after one pair left out that pays for the process's first device; the medians, their
// spread (min - max) and the ratio.
// Run it on the Wine bench: tools/wine-run module_start_benchmark.exe
#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AssetTables.h"
#include "Bank/NBNCtrl.h"
#include "DistPath.h"
#include "Format/Image/NdxgImageLoaders.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "ModuleStartTiming.h"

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

// The bare program: milliseconds from the start to its first presented frame, and of them the pictures and
// the frame in *pictureMs; -1 on failure.
double BareStart(double* pictureMs) {
  const double start = BenchNowMs();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = BareProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QvBareStart";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "QvBareStart", "bare", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                wc.hInstance, nullptr);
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
  const double pictures = BenchNowMs();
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
  ok = ok && SUCCEEDED(device->BeginScene()) &&
       SUCCEEDED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0)) &&
       SUCCEEDED(device->EndScene()) && SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
  const double end = BenchNowMs();
  *pictureMs = end - pictures;
  for (IDirect3DTexture9* t : textures) t->Release();
  if (commData) FreeLibrary(commData);
  if (device) device->Release();
  if (d3d) d3d->Release();
  DestroyWindow(window);
  UnregisterClassA("QvBareStart", wc.hInstance);
  return ok ? end - start : -1;
}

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
  double unused = 0;
  const double firstModule = ModuleStartMs(), firstBare = BareStart(&unused);
  std::printf("left out, the first pair: module %.1f ms, bare %.1f ms\n", firstModule, firstBare);
  for (int round = 0; round < kRounds; ++round) {
    double pictures = 0;
    const bool moduleFirst = round % 2 == 0;
    if (moduleFirst) module.push_back(ModuleStartMs());
    bare.push_back(BareStart(&pictures));
    if (!moduleFirst) module.push_back(ModuleStartMs());
    std::printf("round %d (%s first): module %.1f ms, bare %.1f ms (of which pictures and frame %.1f ms)\n", round + 1,
                moduleFirst ? "module" : "bare", module.back(), bare.back(), pictures);
    std::fflush(stdout);
    if (module.back() < 0 || bare.back() < 0) return 1;
  }
  const Spread m = SpreadOf(module), b = SpreadOf(bare);
  std::printf("wall time, median of %d rounds (min - max): module start (DLL_Init after the dialog to the end of the "
              "first frame) %.1f ms (%.1f - %.1f); bare %.1f ms (%.1f - %.1f); ratio %.2f\n",
              kRounds, m.median, m.low, m.high, b.median, b.low, b.high, m.median / b.median);
  return 0;
}
