// A stand-in input-configuration plug-in: it edits the shared key-configuration record as the real one
// does when the user confirms, changing one binding, and leaves traces for the tests in the environment.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {
// Skips a NUL-terminated text inside [at, end); false when it does not end there.
bool SkipText(const uint8_t*& at, const uint8_t* end) {
  const void* nul = std::memchr(at, 0, static_cast<size_t>(end - at));
  if (!nul) return false;
  at = static_cast<const uint8_t*>(nul) + 1;
  return true;
}

// Increments the keyboard code of the last group's first entry and gives it controller button 5.
bool EditRecord(uint8_t* view, size_t size) {
  const uint8_t* at = view;
  const uint8_t* end = view + size;
  if (size < 1 || *at++ != 1 || !SkipText(at, end) || at >= end) return false;
  const int groups = *at++;
  uint8_t* lastFirstEntry = nullptr;
  for (int g = 0; g < groups; ++g) {
    if (!SkipText(at, end) || at >= end) return false;
    const int entries = *at++;
    for (int e = 0; e < entries; ++e) {
      if (!SkipText(at, end) || end - at < 8) return false;
      if (e == 0) lastFirstEntry = view + (at - view);
      at += 8;
    }
  }
  if (!lastFirstEntry) return false;
  int32_t keyboard;
  std::memcpy(&keyboard, lastFirstEntry, 4);
  keyboard += 1;
  const int32_t controller = 0x50000;
  std::memcpy(lastFirstEntry, &keyboard, 4);
  std::memcpy(lastFirstEntry + 4, &controller, 4);
  return true;
}

void CountRun(HWND parent) {
  char text[32] = "0";
  GetEnvironmentVariableA("QV_TEST_IPTCFG_RUNS", text, sizeof(text));
  SetEnvironmentVariableA("QV_TEST_IPTCFG_RUNS", std::to_string(atoi(text) + 1).c_str());
  char caption[256] = "";
  if (parent) GetWindowTextA(parent, caption, sizeof(caption));
  SetEnvironmentVariableA("QV_TEST_IPTCFG_PARENT", caption);
}
}  // namespace

extern "C" bool WINAPI DLL_Run(HWND parent) {
  CountRun(parent);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "FileMapping_QvIptCfgData");
  if (!mapping) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  MEMORY_BASIC_INFORMATION region = {};
  bool edited = view && VirtualQuery(view, &region, sizeof(region)) &&
                EditRecord(static_cast<uint8_t*>(view), region.RegionSize);
  if (view) UnmapViewOfFile(view);
  CloseHandle(mapping);
  return edited;
}
