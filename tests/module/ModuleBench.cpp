#include "ModuleBench.h"

#include <cstdio>
#include <filesystem>

#include "DistPath.h"

namespace {
LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A folder's files and subfolders into another; the library's recursive copy leaves an existing target
// empty here.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
    const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
    if (entry.is_directory()) std::filesystem::create_directories(target);
    else std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing);
  }
}

template <class F>
void Bind(F* out, HMODULE module, const char* name) {
  *out = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace

ModuleBench::ModuleBench(bool hostFolderHasCommonData) {
  // The module finds the host's folder through the instance of the host window: a library loaded from
  // dist plays the host program there.
  mc_host = hostFolderHasCommonData ? LoadLibraryA(DistPath("QvGMCD.dll").c_str()) : GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = mc_host;
  wc.lpszClassName = "QvModuleBench";
  RegisterClassA(&wc);
  RECT r = {0, 0, 640, 480};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  mc_window = CreateWindowExA(0, "QvModuleBench", "Korvamo", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, mc_host, nullptr);
  // Only what ships: the settings, key configuration, save and screenshots that a run of tools/run.sh
  // left in dist stay out.
  std::filesystem::copy_file(DistPath("plugins\\Korvamo\\Korvamo.qvd"), mc_folder.File("Korvamo.qvd"));
  std::filesystem::create_directories(mc_folder.File("GameData"));
  CopyTree(DistPath("plugins\\Korvamo\\GameData"), mc_folder.File("GameData"));
}

ModuleBench::~ModuleBench() {
  if (mc_module) {
    if (mc_release) mc_release();
    FreeLibrary(mc_module);
  }
  if (mc_window) DestroyWindow(mc_window);
  UnregisterClassA("QvModuleBench", mc_host);
  if (mc_host != GetModuleHandleA(nullptr)) FreeLibrary(mc_host);
}

bool ModuleBench::Load() {
  mc_module = LoadLibraryA(mc_folder.File("Korvamo.qvd").c_str());
  if (!mc_module || !mc_window) {
    std::fprintf(stderr, "cannot load %s (%lu) or no window (%p)\n", mc_folder.File("Korvamo.qvd").c_str(),
                 GetLastError(), static_cast<void*>(mc_window));
    return false;
  }
  Bind(&mc_init, mc_module, "DLL_Init");
  Bind(&mc_frameMove, mc_module, "DLL_FrameMove");
  Bind(&mc_render, mc_module, "DLL_Render");
  Bind(&mc_release, mc_module, "DLL_Release");
  Bind(&mc_changeDevice, mc_module, "DLL_EX_ChangeDevice");
  Bind(&mc_screenShot, mc_module, "DLL_EX_ScreenShot");
  return mc_init && mc_frameMove && mc_render && mc_release && mc_changeDevice && mc_screenShot &&
         GetProcAddress(mc_module, "DLL_EX_MessageProc");
}

int ModuleBench::Init() {
  const int result = mc_init(mc_window);
  if (result == 0 || result == 1) ShowWindow(mc_window, SW_SHOW);
  return result;
}

void ModuleBench::Activate() {
  SetForegroundWindow(mc_window);
  SetFocus(mc_window);
}

int ModuleBench::RunToEnd(int limit, int screenShotFrame) {
  for (int frame = 0; frame < limit; ++frame) {
    // As the host's loop: the window's messages (the keys sent to it among them) are taken each frame.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (!FrameMove(frame * 16)) return frame;
    Render();
    if (frame == screenShotFrame) ScreenShot();
  }
  return -1;
}
