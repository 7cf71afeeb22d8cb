/*
 * Gathers facts about the machine into one NW32SystemInfo record and turns some of them into
 * report text. Initialize creates that record and must come first: the probe steps write straight
 * into it, and Probe returns false without it. A step whose query fails returns early and leaves
 * the defaults, so a true result from Probe does not mean that the whole record was filled.
 */
#include "NW32SYSTEM.h"

#include <cstdio>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include "QvModuleFiles.h"

namespace {
// Cuts off after two decimals instead of rounding: 2993.057 gives whole 2993 and hundredths 5,
// printed as "2993.05". Without the %02d it would read "2993.5".
std::string HundredthsText(float value, const char* unit) {
  const int whole = static_cast<int>(value);
  const int hundredths = static_cast<int>((value - static_cast<float>(whole)) * 100.0f);
  char text[64];
  std::snprintf(text, sizeof(text), "%d.%02d%s", whole, hundredths, unit);
  return text;
}
}  // namespace

std::string ClockText(float mhz) { return HundredthsText(mhz, " MHz"); }

std::string MemoryText(uint32_t totalBytes, uint32_t freeBytes) {
  const float total = static_cast<float>(totalBytes) / 1048576.0f;
  const float free = static_cast<float>(freeBytes) / 1048576.0f;
  return HundredthsText(total, " MB ( free ") + HundredthsText(free, " MB )");
}

float ClockMhz(uint64_t ticksPerSecond) { return static_cast<float>(static_cast<double>(ticksPerSecond) / 1e6); }

std::string DescribeOs(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack) {
  const char* name = "Unknown OS";
  if (platform == 0) {
    name = "Windows 3.1";
  } else if (platform == 1) {
    if (major == 4 && minor == 0) name = "Windows 95";
    else if (major == 4 && minor >= 1 && minor <= 10) name = "Windows 98";
    else if (major >= 4) name = "Windows Me";
  } else if (platform == 2) {
    if (major == 3) name = "Windows NT 3.5x";
    else if (major == 4) name = "Windows NT 4.0";
    else if (major == 5 && minor == 0) name = "Windows 2000";
    else if (major == 5 && minor == 1) name = "Windows XP";
    else if (major == 5 && minor == 2) name = "Windows Server 2003 or XP 64-bit Edition";
  }
  char text[256];
  std::snprintf(text, sizeof(text), "%s Version %d.%d Build %d %s", name, static_cast<int>(major),
                static_cast<int>(minor), static_cast<int>(build), servicePack ? servicePack : "");
  return text;
}

bool NW32SYSTEM::Initialize() {
  mc_info.reset(new NW32SystemInfo);
  return true;
}

bool NW32SYSTEM::Probe(bool windows, bool cpu) {
  if (!mc_info) return false;
  NW32SystemInfo& info = *mc_info;
  if (windows) {
    prvProbeOs();
    info.bootMode = GetSystemMetrics(SM_CLEANBOOT);
    info.mouseButtons = GetSystemMetrics(SM_CMOUSEBUTTONS);
    info.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    info.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &info.workArea, 0);
    info.network = (GetSystemMetrics(SM_NETWORK) & 1) != 0;
    MEMORYSTATUS memory = {};
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    info.freePhysical = static_cast<uint32_t>(memory.dwAvailPhys);
    info.totalPhysical = static_cast<uint32_t>(memory.dwTotalPhys);
    prvProbeDrives();
    prvProbeDisplay();
  }
  if (cpu) prvProbeCpu();
  return true;
}

void NW32SYSTEM::prvProbeOs() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&version)) return;
#pragma GCC diagnostic pop
  // Windows 9x repeats its version in the high word of the build number, so only the low word is
  // the build: 0x040A07CE gives 1998.
  mc_info->osText = DescribeOs(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion,
                               version.dwBuildNumber & 0xFFFF, version.szCSDVersion);
}

void NW32SYSTEM::prvProbeCpu() {
#if defined(__i386__) || defined(__x86_64__)
  NW32SystemInfo& info = *mc_info;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid checks first that the processor has the instruction.
  if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return;
  // The twelve vendor letters arrive in the order EBX, EDX, ECX without a terminator, hence the
  // thirteenth byte.
  char vendor[13];
  memcpy(vendor, &ebx, 4);
  memcpy(vendor + 4, &edx, 4);
  memcpy(vendor + 8, &ecx, 4);
  vendor[12] = 0;
  info.cpuVendor = vendor;
  // Leaf 0 returned the highest supported leaf in eax. Leaf 1 packs the signature: 0x0F29 gives
  // type 0, family 15, model 2, stepping 9.
  if (eax >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    info.cpuType = static_cast<uint8_t>((eax >> 12) & 3);
    info.cpuFamily = static_cast<uint8_t>((eax >> 8) & 15);
    info.cpuModel = static_cast<uint8_t>((eax >> 4) & 15);
    info.cpuStepping = static_cast<uint8_t>(eax & 15);
  }
  // CPUID is run for its serialising effect, so that earlier instructions finish before the
  // counter is read; its register values are not used. The one-second sleep makes the difference a
  // count of ticks per second.
  __get_cpuid(0, &eax, &ebx, &ecx, &edx);
  const uint64_t start = __rdtsc();
  Sleep(1000);
  __get_cpuid(0, &eax, &ebx, &ecx, &edx);
  info.cpuMhz = ClockMhz(__rdtsc() - start);
#endif
}

// GetDriveTypeA's result is the index into kTypes. Value 1, a letter without a drive, has a null
// text there and must be skipped before a string is built from it.
void NW32SYSTEM::prvProbeDrives() {
  static const char* const kTypes[] = {"未知のドライブ", nullptr, "リムーバブルディスクドライブ",
                                       "ハードディスクドライブ", "リモートドライブ", "ＣＤ－ＲＯＭドライブ",
                                       "ＲＡＭディスクドライブ"};
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const char root[] = {letter, ':', '\\', 0};
    const UINT type = GetDriveTypeA(root);
    if (type == DRIVE_NO_ROOT_DIR || type >= sizeof(kTypes) / sizeof(kTypes[0])) continue;
    mc_info->drives.push_back({std::string{letter, ':', '/'}, kTypes[type]});
  }
}

void NW32SYSTEM::prvProbeDisplay() {
  using EnumDisplayDevicesFn = BOOL(WINAPI*)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
  // Looked up at run time, so a USER32 without this export only leaves the display texts at their
  // defaults.
  HMODULE user = GetModuleHandleA("USER32");
  auto enumDevices = user ? reinterpret_cast<EnumDisplayDevicesFn>(
                                reinterpret_cast<void*>(GetProcAddress(user, "EnumDisplayDevicesA")))
                          : nullptr;
  if (!enumDevices) return;
  DISPLAY_DEVICEA device = {};
  device.cb = sizeof(device);
  for (DWORD i = 0;; ++i) {
    if (!enumDevices(nullptr, i, &device, 0)) return;
    if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) break;
  }
  NW32SystemInfo& info = *mc_info;
  info.displayName = device.DeviceString;
  DEVMODEA mode = {};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) return;
  // The driver file is looked for under the mode's device name in the system folder:
  // "C:\Windows\System32" and "abc" become "C:/Windows/System32/abc.DLL".
  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  std::string file = std::string(system) + "/" + reinterpret_cast<const char*>(mode.dmDeviceName) + ".DLL";
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  info.displayFile = file;
  std::string version;
  if (GetFileVersionString(&version, nullptr, file.c_str(), kFileVersion)) info.displayVersion = version;
}
