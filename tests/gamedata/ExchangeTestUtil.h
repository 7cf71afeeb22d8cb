#pragma once
// Shared by the Windows tests of the key-configuration exchange and the start-up dialog.
#include <windows.h>

#include <string>

// The folder of the test program, with '/' separators and a closing '/'.
inline std::string ProgramDir() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string dir = path;
  for (char& ch : dir) {
    if (ch == '\\') ch = '/';
  }
  return dir.substr(0, dir.rfind('/') + 1);
}

// Where the stand-in plug-in lies: the folder that plays the host's.
inline std::string PluginHostDir() { return ProgramDir() + "iptcfg/"; }

inline int PluginRuns() {
  char text[32] = "0";
  if (!GetEnvironmentVariableA("QV_TEST_IPTCFG_RUNS", text, sizeof(text))) return 0;
  return atoi(text);
}

inline std::string PluginParentCaption() {
  char text[256] = "";
  GetEnvironmentVariableA("QV_TEST_IPTCFG_PARENT", text, sizeof(text));
  return text;
}
