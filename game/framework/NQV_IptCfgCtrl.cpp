/*
 * Carries key bindings from the saved file into named shared memory and back. Initialize fills the
 * sets from the file, the caller fills the groups, and WriteShared reconciles the two and
 * publishes a record. ReadShared brings edits home into the sets, which SaveFile can then write
 * out.
 */
#include "NQV_IptCfgCtrl.h"

#include <windows.h>

#include <new>

#include "NFileMap/NFileMapServer.h"

const char kKeyConfigMappingName[] = "FileMapping_QvIptCfgData";

NQV_IptCfgCtrl::~NQV_IptCfgCtrl() { Release(); }

bool NQV_IptCfgCtrl::Initialize(const char* path, const char* title) {
  Release();
  // Cleared before the argument check, so that a null argument does not leave the flag of an
  // earlier call standing.
  mc_unwritable = false;
  if (!path || !title) return false;
  mc_path = path;
  mc_title = title;
  if (LoadFile()) return true;
  Release();
  return false;
}

bool NQV_IptCfgCtrl::LoadFile() {
  const KeyConfigFileResult result = LoadKeyConfigFile(mc_path.c_str(), mc_sets);
  mc_unwritable = result == KeyConfigFileResult::Unwritable;
  return !mc_unwritable;
}

bool NQV_IptCfgCtrl::SaveFile() { return SaveKeyConfigFile(mc_path.c_str(), mc_sets); }

bool NQV_IptCfgCtrl::WriteShared(const char* name) {
  // Takes in the edits of a record that is still published, so that the reconciling below starts
  // from the newest sets.
  ReadShared();
  if (!name || mc_groups.empty()) return false;
  mc_server = new (std::nothrow) NFileMapServer;
  if (!mc_server) return false;
  ReconcileKeyConfig(mc_sets, mc_groups);
  std::vector<uint8_t> record;
  if (BuildKeyConfigRecord(record, mc_title, mc_groups) &&
      mc_server->Initialize(name, record.data(), static_cast<uint32_t>(record.size()))) {
    return true;
  }
  ReadShared();
  return false;
}

void NQV_IptCfgCtrl::ReadShared() {
  if (!mc_server) return;
  // The view belongs to the server, so it has to be read before the delete.
  if (mc_server->GetView()) ReadKeyConfigRecord(mc_server->GetView(), mc_server->GetSize(), mc_sets);
  delete mc_server;
  mc_server = nullptr;
}

KeyConfigBindingSet* NQV_IptCfgCtrl::GetBindingSet(int index) {
  // The pointer leads into mc_sets and dangles once that vector is resized.
  return index >= 0 && static_cast<size_t>(index) < mc_sets.size() ? &mc_sets[static_cast<size_t>(index)] : nullptr;
}

void NQV_IptCfgCtrl::Release() {
  ReadShared();
  mc_groups.clear();
}

void ShowUnwritableFolderMessage(const char* path) {
  std::string text = "ゲームのフォルダにファイルを作成できません。\r\n"
                     "フォルダへの書き込みが許可されているか確認してください。\r\n\r\n";
  text += path ? path : "";
  MessageBoxA(nullptr, text.c_str(), "Init Key Config", MB_OK | MB_ICONERROR);
}
