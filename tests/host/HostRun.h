#pragma once
// Runs the shipped host program from a prepared installation folder and reads and drives its windows from
// the test process. Every wait is bounded; a host still running at the end of a test is ended.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The folder of the test programs, where the test modules are built ("/" separators, trailing "/").
std::string TestDir();

// An installation: QvSystem.exe, QvLogo.dll and QvRes.dll copied from the build's dist folder (each may be
// left out), and game modules copied from the test folder into plugins/ paths.
struct HostInstall {
  bool withLogo = true;
  bool withRes = true;
  // {path below the installation, source}: a source naming a test module file, "dist:..." a file of the
  // build's dist folder, or "text:..." for a file holding that text.
  std::vector<std::pair<std::string, std::string>> files;
  // Prepares a fresh folder named after the test; returns its path ("/" separators, trailing "/").
  std::string Prepare(const char* name) const;
};

std::string ReadFileText(const std::string& path);

class HostProcess {
 public:
  HostProcess() = default;
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  ~HostProcess();

  // Starts folder/QvSystem.exe with the given current directory (the folder itself when null).
  bool Start(const std::string& folder, const char* currentDirectory = nullptr);
  // The exit code, or -2 when the host did not end within timeoutMs.
  int WaitExit(DWORD timeoutMs);
  DWORD Id() const { return mc_info.dwProcessId; }

  // The first visible top-level window of the host that satisfies match, within timeoutMs; null if none.
  HWND WaitWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs) const;
  HWND WaitDialog(const std::string& captionPrefix, DWORD timeoutMs) const;

 private:
  PROCESS_INFORMATION mc_info = {};
};

std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);
std::string ClassOf(HWND window);
// The texts of a message box's or dialog's static controls, joined by "\n".
std::string StaticTexts(HWND dialog);
std::vector<std::string> ListItems(HWND list);
// Writes what the screen shows of the window to a bitmap file.
bool SaveScreenshot(const std::string& path, HWND window);
// What the screen shows of the window's client area, as a 24-bit bottom-up bitmap file's bytes.
std::vector<uint8_t> ClientBitmap(HWND window);
// Waits until condition holds, checking every 20 ms; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);
// Clicks a button of another process's dialog without waiting for what the click opens.
void Click(HWND dialog, int id);
// Posts a menu or accelerator command to a dialog.
void Command(HWND dialog, int id);
