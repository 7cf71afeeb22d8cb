#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the Windows probe finds out about the machine; texts start as "UnKnown".
struct NW32SystemInfo {
  std::string osText = "UnKnown";
  int bootMode = 0;
  int mouseButtons = 0;
  int screenWidth = 0, screenHeight = 0;
  RECT workArea = {};
  bool network = false;
  uint32_t freePhysical = 0, totalPhysical = 0;
  std::string cpuVendor = "UnKnown";
  float cpuMhz = 0.0f;
  uint8_t cpuType = 0, cpuFamily = 0, cpuModel = 0, cpuStepping = 0;
  struct Drive {
    std::string root;
    std::string type;
  };
  std::vector<Drive> drives;
  std::string displayName = "UnKnown", displayFile = "UnKnown", displayVersion = "UnKnown";
};

// The Windows probe: version, boot mode, screen, memory, processor, drives and the primary display.
class NW32SYSTEM {
 public:
  virtual ~NW32SYSTEM() {}
  bool Initialize();
  // windows: everything but the processor; cpu: the processor, which takes a second to time its clock.
  bool Probe(bool windows, bool cpu);
  const NW32SystemInfo* Info() const { return mc_info.get(); }

 private:
  void prvProbeOs();
  void prvProbeCpu();
  void prvProbeDrives();
  void prvProbeDisplay();

  std::unique_ptr<NW32SystemInfo> mc_info;
};

// The OS text of a version record: "Windows XP Version 5.1 Build 2600 Service Pack 2" and the like.
std::string DescribeOs(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* servicePack);
// Clock and memory texts of the report: "2993.05 MHz", "512.00 MB ( free 256.00 MB )".
std::string ClockText(float mhz);
std::string MemoryText(uint32_t totalBytes, uint32_t freeBytes);
// The CPU clock from a time-stamp counter difference over one second: every bit of the difference counts.
float ClockMhz(uint64_t ticksPerSecond);
