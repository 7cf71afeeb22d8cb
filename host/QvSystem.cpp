/*
 * Keeps the host's settings and its table of game modules. LoadConfig comes first: it finds the
 * executable's folder, on which both "config.ini" and the module search depend. ScanPlugins then
 * walks "plugins/" recursively and files each module under its name without extension, and the
 * selected key is looked up in that table.
 */
#include "QvSystem.h"

#include <cstring>
#include <vector>

#include "Base/NIniCtrl2.h"
#include "QvModuleFiles.h"

namespace {
struct Setting {
  const char* section;
  const char* key;
  int defaultValue;
};
// Registered by LoadConfig; a new setting needs a row here to get its default.
const Setting kSettings[] = {
    {"System", "CheckExit", 0}, {"Plugin", "ShowInfo", 0}, {"Plugin", "SyncRender", 1},
    {"Plugin", "SyncStart", 3}, {"Plugin", "UseQpc", 0},   {"Plugin", "ExecBG", 0},
    {"Plugin", "StopSS", 1},
};

bool EndsWithQvd(const char* name) {
  const size_t n = std::strlen(name);
  // The length test keeps the pointer from running before the start of a short name; case is
  // ignored, so "GAME.QVD" matches.
  return n >= 4 && _stricmp(name + n - 4, ".qvd") == 0;
}
}  // namespace

std::string ModuleFolder(HINSTANCE module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  // A result of MAX_PATH or more means the path was cut short, which is treated like a failure.
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::string folder(path, n);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  // Keeps the slash: "C:/qv/host.exe" becomes "C:/qv/".
  folder.erase(folder.find_last_of('/') + 1);
  return folder;
}

QvSystem::QvSystem(HINSTANCE instance) : mc_instance(instance) {}

// Defined here because the header only declares NIniCtrl2, and unique_ptr needs the full type to
// delete it.
QvSystem::~QvSystem() { ReleaseSettings(); }

bool QvSystem::LoadConfig() {
  mc_executableFolder = ModuleFolder(mc_instance);
  if (mc_executableFolder.empty()) return false;
  mc_settings.reset(new NIniCtrl2);
  if (!mc_settings->Open(mc_executableFolder.c_str(), "config.ini")) return false;
  for (const Setting& s : kSettings) mc_settings->AddInt(s.section, s.key, s.defaultValue);
  return true;
}

void QvSystem::ReleaseSettings() {
  if (mc_settings) mc_settings->Clear();
  mc_settings.reset();
}

int QvSystem::GetSetting(const char* section, const char* key) const {
  // Stays 0 when no settings are loaded, so the caller cannot tell that from a stored 0.
  int value = 0;
  if (mc_settings) mc_settings->GetInt(value, section, key);
  return value;
}

bool QvSystem::SetSetting(const char* section, const char* key, int value) {
  return mc_settings && mc_settings->SetInt(section, key, value);
}

bool QvSystem::SaveSettings() { return mc_settings && mc_settings->Save(); }

const char* QvSystem::GetSelectedPath() const {
  // The returned text belongs to the table entry, so it must not be kept across a scan that may
  // replace the entry.
  const QvModuleEntry* entry = Find(mc_selectedKey);
  return entry ? entry->modulePath.c_str() : nullptr;
}

const QvModuleEntry* QvSystem::Find(const std::string& key) const {
  auto it = mc_games.find(key);
  return it == mc_games.end() ? nullptr : &it->second;
}

// Adds to the table without clearing it, so a repeated scan merges its finds with the earlier
// ones. A missing folder leaves the table as it was.
void QvSystem::ScanPlugins() {
  // Beside the executable, whatever the current directory is.
  const std::string folder = mc_executableFolder + "plugins/";
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    prvScanEntry(folder, entry);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

void QvSystem::prvScanEntry(const std::string& folder, const WIN32_FIND_DATAA& entry) {
  const char* name = entry.cFileName;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
  if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    const std::string sub = folder + name + "/";
    // Each level of the recursion has its own find data and handle, so the outer search goes on
    // undisturbed.
    WIN32_FIND_DATAA inner;
    HANDLE search = FindFirstFileA((sub + "*.*").c_str(), &inner);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      prvScanEntry(sub, inner);
    } while (FindNextFileA(search, &inner));
    FindClose(search);
    return;
  }
  if (!EndsWithQvd(name)) return;

  std::vector<std::string> manuals;
  FindFiles(manuals, (folder + "*.chm").c_str(), true, false);
  // All modules in one folder get the same manual, the first the search returns.
  QvModuleEntry found{folder + name, manuals.empty() ? std::string() : manuals.front()};
  // "chess.qvd" is filed as "chess", whichever subfolder it came from, so equal names in different
  // folders meet here.
  const std::string key(name, std::strlen(name) - 4);

  auto it = mc_games.find(key);
  if (it == mc_games.end()) {
    mc_games.emplace(key, found);
    return;
  }
  // Between two modules of one key the greater FileVersion text wins; on a tie the first found stays.
  std::string newVersion, storedVersion;
  GetFileVersionString(&newVersion, nullptr, found.modulePath.c_str(), kFileVersion);
  GetFileVersionString(&storedVersion, nullptr, it->second.modulePath.c_str(), kFileVersion);
  if (newVersion > storedVersion) it->second = found;
}
