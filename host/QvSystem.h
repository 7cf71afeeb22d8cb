#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>

class NIniCtrl2;

// A game module found by the search: its file and the first manual of its folder ("" when none).
struct QvModuleEntry {
  std::string modulePath;
  std::string manualPath;
};

// The host's one object: its settings in "config.ini" beside the executable, the game modules found under
// "plugins/" beside the executable, and the module chosen in the launcher.
class QvSystem {
 public:
  explicit QvSystem(HINSTANCE instance);
  virtual ~QvSystem();

  // Finds the executable's folder and registers the settings with their defaults.
  bool LoadConfig();
  // Searches "plugins/" and its subfolders for ".qvd" modules.
  void ScanPlugins();
  void SetSelected(const char* key) { mc_selectedKey = key ? key : ""; }
  const std::string& SelectedKey() const { return mc_selectedKey; }
  const char* GetSelectedPath() const;
  const QvModuleEntry* Find(const std::string& key) const;
  void ReleaseSettings();

  int GetSetting(const char* section, const char* key) const;
  bool SetSetting(const char* section, const char* key, int value);
  // Writes the settings to "config.ini"; false when the file could not be written.
  bool SaveSettings();

  HINSTANCE Instance() const { return mc_instance; }
  const std::map<std::string, QvModuleEntry>& Games() const { return mc_games; }
  const std::string& ExecutableFolder() const { return mc_executableFolder; }

 private:
  void prvScanEntry(const std::string& folder, const WIN32_FIND_DATAA& entry);

  HINSTANCE mc_instance;
  std::unique_ptr<NIniCtrl2> mc_settings;
  std::map<std::string, QvModuleEntry> mc_games;
  std::string mc_executableFolder;
  std::string mc_selectedKey;
};

// The folder of the given module (the host's instance), with "/" separators and a trailing "/"; "" when
// its path cannot be read.
std::string ModuleFolder(HINSTANCE module);
