/*
 * Finds the installed DirectX version, DirectDraw video memory and Direct3D 9 capabilities for the
 * system report. Initialize must create the record before Probe, which hands the version and the
 * graphics work to RunAlongside, and the graphics work splits again into DirectDraw and Direct3D.
 * These branches share the record without a lock, which holds only as long as each writes its own
 * fields. The version comes from the diagnostic provider or, when that fails, from the versions of
 * system files.
 */
#include "NdxStateInfo.h"

#include <ddraw.h>
// The diagnostic provider's ids are in no import library: define them here.
#include <initguid.h>
#include <dxdiag.h>
#include <objbase.h>

#include <cstdio>
#include <string>

#include "NThread/NThreadCtrl.h"


namespace {

bool DiagnosticVersion(uint32_t& major, uint32_t& minor, char& letter) {
  const HRESULT initialized = CoInitialize(nullptr);
  bool found = false;
  IDxDiagProvider* provider = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                 reinterpret_cast<void**>(&provider)))) {
    DXDIAG_INIT_PARAMS params = {};
    params.dwSize = sizeof(params);
    params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
    params.bAllowWHQLChecks = FALSE;
    // Both start as null so that the releases below can tell how far the chain of calls got.
    IDxDiagContainer* root = nullptr;
    IDxDiagContainer* system = nullptr;
    if (SUCCEEDED(provider->Initialize(&params)) && SUCCEEDED(provider->GetRootContainer(&root)) &&
        SUCCEEDED(root->GetChildContainer(L"DxDiag_SystemInfo", &system))) {
      VARIANT value;
      VariantInit(&value);
      bool haveMajor = false, haveMinor = false;
      // The type tag is checked before the union is read, and VariantClear frees the value before
      // the variant is used again.
      if (SUCCEEDED(system->GetProp(L"dwDirectXVersionMajor", &value)) && value.vt == VT_UI4) {
        major = value.ulVal;
        haveMajor = true;
      }
      VariantClear(&value);
      if (SUCCEEDED(system->GetProp(L"dwDirectXVersionMinor", &value)) && value.vt == VT_UI4) {
        minor = value.ulVal;
        haveMinor = true;
      }
      VariantClear(&value);
      // The letter is optional: a release without one leaves 0 and still counts as found.
      letter = 0;
      if (SUCCEEDED(system->GetProp(L"szDirectXVersionLetter", &value)) && value.vt == VT_BSTR && value.bstrVal &&
          value.bstrVal[0] >= L'A' && value.bstrVal[0] <= L'z') {
        letter = static_cast<char>(value.bstrVal[0]);
      }
      VariantClear(&value);
      // With either number missing the caller turns to the file versions, which overwrite all
      // three outputs when they succeed.
      found = haveMajor && haveMinor;
    }
    if (system) system->Release();
    if (root) root->Release();
    provider->Release();
  }
  // Only a successful CoInitialize may be balanced, and only after the interfaces are released.
  // S_FALSE, for a thread already initialised, counts as success and needs its balance too.
  if (SUCCEEDED(initialized)) CoUninitialize();
  return found;
}

// Four 16-bit parts of a file's fixed version, most significant first; false without a version block.
bool FileVersion(const std::string& path, uint64_t& version) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return false;
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path.c_str(), 0, size, &block[0])) return false;
  // This will point into block, so it is valid only while block lives.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(&block[0], "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof(*fixed)) {
    return false;
  }
  version = (static_cast<uint64_t>(fixed->dwFileVersionMS) << 32) | fixed->dwFileVersionLS;
  return true;
}

// Packs the parts in the same layout as FileVersion, so a plain integer comparison orders versions
// part by part.
constexpr uint64_t Version(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  return (static_cast<uint64_t>(a) << 48) | (static_cast<uint64_t>(b) << 32) | (static_cast<uint64_t>(c) << 16) | d;
}

// The DirectX release that first shipped each system file at least at this version.
struct FileMark {
  const char* file;
  uint64_t minimum;
  uint32_t major, minor;
  char letter;
};
const FileMark kFileMarks[] = {
    {"\\ddraw.dll", Version(4, 2, 0, 95), 2, 0, 0},     {"\\ddraw.dll", Version(4, 4, 0, 68), 3, 0, 0},
    {"\\ddraw.dll", Version(4, 5, 0, 155), 5, 0, 0},    {"\\d3drg8x.dll", Version(4, 5, 0, 155), 5, 0, 0},
    {"\\ddraw.dll", Version(4, 6, 0, 318), 6, 0, 0},    {"\\dplayx.dll", Version(4, 6, 3, 518), 6, 1, 'a'},
    {"\\dinput.dll", Version(4, 7, 0, 700), 7, 0, 0},   {"\\mpg2splt.ax", Version(6, 3, 1, 881), 7, 1, 0},
    {"\\d3d8.dll", Version(4, 8, 0, 400), 8, 0, 0},     {"\\dpnet.dll", Version(4, 8, 1, 881), 8, 1, 0},
    {"\\d3d9.dll", Version(4, 9, 0, 900), 9, 0, 0},     {"\\d3d9.dll", Version(4, 9, 0, 902), 9, 0, 'b'},
    {"\\d3d9.dll", Version(4, 9, 0, 904), 9, 0, 'c'},
};

bool FileVersionsDirectX(uint32_t& major, uint32_t& minor, char& letter) {
  char system[MAX_PATH] = "";
  if (!GetSystemDirectoryA(system, MAX_PATH)) return false;
  bool found = false;
  uint32_t best = 0;
  for (const FileMark& mark : kFileMarks) {
    uint64_t version = 0;
    if (!FileVersion(std::string(system) + mark.file, version) || version < mark.minimum) continue;
    // No letter counts as 0 and 'a' as 1, so 9.0 ranks below 9.0b: 589824 against 589826.
    const uint32_t number = ((mark.major * 256) + mark.minor) * 256 + (mark.letter ? mark.letter - 'a' + 1 : 0);
    if (number >= best) {
      best = number;
      major = mark.major;
      minor = mark.minor;
      letter = mark.letter;
      found = true;
    }
  }
  return found;
}

}  // namespace

// Setting bit 0x20 makes an ASCII capital lower case, so 9, 0 and 'C' give "9.0c".
std::string DirectXVersionText(uint32_t major, uint32_t minor, char letter) {
  char text[32];
  if (letter) {
    std::snprintf(text, sizeof(text), "%u.%u%c", static_cast<unsigned>(major), static_cast<unsigned>(minor),
                  static_cast<char>(letter | 0x20));
  } else {
    std::snprintf(text, sizeof(text), "%u.%u", static_cast<unsigned>(major), static_cast<unsigned>(minor));
  }
  return text;
}

HRESULT NdxVersion::GetVersion(uint32_t* number, char* text, int textSize) {
  uint32_t major = 0, minor = 0;
  char letter = 0;
  // The files are read only when the provider fails. If both fail, number and text are left
  // unwritten.
  if (!DiagnosticVersion(major, minor, letter) && !FileVersionsDirectX(major, minor, letter)) return E_FAIL;
  const char lower = letter ? static_cast<char>(letter | 0x20) : 0;
  if (number) *number = ((major * 256) + minor) * 256 + (lower ? static_cast<uint32_t>(lower - 'a' + 1) : 0);
  if (text && textSize > 0) std::snprintf(text, static_cast<size_t>(textSize), "%s", DirectXVersionText(major, minor, lower).c_str());
  return S_OK;
}

// Replaces an earlier record, so a pointer taken from Info() before this call must not be used
// afterwards.
bool NdxStateInfo::Initialize() {
  mc_info.reset(new NdxSIStateInfoType);
  return true;
}

bool NdxStateInfo::Probe() {
  if (!mc_info) return false;
  // Created before the work is split, because the graphics branch dereferences it.
  mc_info->graphics.reset(new NdxSIGraphicsType);
  // The diagnostic provider takes its time: the version is asked for while the graphics are probed.
  RunAlongside([this] { prvProbeVersion(); }, [this] { prvProbeGraphics(*mc_info->graphics); });
  return true;
}

void NdxStateInfo::prvProbeVersion() {
  uint32_t number = 0;
  char text[32] = "";
  if (FAILED(NdxVersion::GetVersion(&number, text, sizeof(text)))) {
    mc_info->versionText = "UnKnown";
  } else {
    // A version that was read but is zero throughout means no DirectX, unlike a failed query,
    // which gives "UnKnown".
    mc_info->versionText = number == 0 ? "NotInstalled" : text;
  }
}

void NdxStateInfo::prvProbeGraphics(NdxSIGraphicsType& g) {
  // Each interface takes its time to start the first time: both are probed at once.
  RunAlongside([&g] { stprvProbeDirectDraw(g); }, [&g] { stprvProbeDirect3D(g); });
}

void NdxStateInfo::stprvProbeDirectDraw(NdxSIGraphicsType& g) {
  IDirectDraw7* draw = nullptr;
  if (SUCCEEDED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&draw), IID_IDirectDraw7, nullptr)) && draw) {
    g.directDrawCreated = true;
    // Pairs each memory kind with the two fields it fills. The queries are independent: one that
    // fails leaves its fields at zero and the others still run.
    struct Query {
      DWORD caps;
      uint32_t* total;
      uint32_t* free;
    } queries[] = {{DDSCAPS_VIDEOMEMORY, &g.totalVideo, &g.freeVideo},
                   {DDSCAPS_LOCALVIDMEM, &g.totalLocalVideo, &g.freeLocalVideo},
                   {DDSCAPS_NONLOCALVIDMEM, &g.totalNonLocalVideo, &g.freeNonLocalVideo}};
    for (const Query& q : queries) {
      DDSCAPS2 caps = {};
      caps.dwCaps = q.caps;
      DWORD total = 0, free = 0;
      if (SUCCEEDED(draw->GetAvailableVidMem(&caps, &total, &free))) {
        *q.total = total;
        *q.free = free;
      }
    }
    draw->Release();
  }
}

void NdxStateInfo::stprvProbeDirect3D(NdxSIGraphicsType& g) {
  if (IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION)) {
    // True only when the default adapter's hardware capabilities were read, not merely when the
    // interface was created.
    g.direct3DCreated = SUCCEEDED(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &g.caps));
    d3d->Release();
  }
}
