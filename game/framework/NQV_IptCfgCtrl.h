#pragma once
// The key-configuration exchange of start-up: the saved bindings of "keycfg.dat", the default groups,
// and the record published in named shared memory while the start-up dialog lets the
// input-configuration plug-in edit it.
#include <string>
#include <vector>

#include "KeyConfig.h"

class NFileMapServer;

extern const char kKeyConfigMappingName[];  // "FileMapping_QvIptCfgData"

class NQV_IptCfgCtrl {
 public:
  NQV_IptCfgCtrl() {}
  virtual ~NQV_IptCfgCtrl();
  NQV_IptCfgCtrl(const NQV_IptCfgCtrl&) = delete;
  NQV_IptCfgCtrl& operator=(const NQV_IptCfgCtrl&) = delete;

  // Releases, keeps the path and title and reads the file. False for a null argument or when the file
  // neither exists nor can be created (IsFolderUnwritable then tells why).
  bool Initialize(const char* path, const char* title);
  bool LoadFile();
  bool SaveFile();
  // Reconciles the saved sets with the groups, builds the record and publishes it under name. False for
  // a null name, without groups, or when the memory cannot be created; nothing stays published then.
  bool WriteShared(const char* name);
  // When a record is published: copies its counts and codes back into the sets (a record that no longer
  // reads well leaves them unchanged) and closes the shared memory.
  void ReadShared();
  // Set index, or null when there is no such set.
  KeyConfigBindingSet* GetBindingSet(int index);
  // ReadShared, then forgets the groups; the sets stay.
  void Release();

  std::vector<KeyConfigGroup>& GetGroups() { return mc_groups; }
  bool IsFolderUnwritable() const { return mc_unwritable; }
  const std::string& GetPath() const { return mc_path; }

 private:
  NFileMapServer* mc_server = nullptr;
  std::string mc_path;
  std::string mc_title;
  std::vector<KeyConfigBindingSet> mc_sets;
  std::vector<KeyConfigGroup> mc_groups;
  bool mc_unwritable = false;
};

// The start-up's one message when the module's folder takes no files: without it the game would end
// without a word. Shown without owner, with the error icon.
void ShowUnwritableFolderMessage(const char* path);
