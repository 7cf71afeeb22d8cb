/*
 * These tests drive the key configuration from start-up to the input layer. A NQV_IptCfgCtrl loads
 * the binding file, takes the default groups and publishes them as a record in named shared
 * memory. A plug-in DLL edits that record in place, and ReadShared then takes the codes back into
 * binding sets, which can be saved or applied to an NdxInput. The order matters: Initialize, fill
 * the groups, WriteShared, run the plug-in, ReadShared. The mapping name is shared across the
 * process, so a test that left it open would disturb the next one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "BootDialog.h"
#include "DialogWatcher.h"
#include "DirectX/Input/NdxInput.h"
#include "ExchangeTestUtil.h"
#include "GameDataTestUtil.h"
#include "NFileMap/NFileMapServer.h"
#include "NQV_IptCfgCtrl.h"
#include "NQV_KeyCtrl.h"

namespace {
const char kTitle[] = "KorvamoTestProduct20 キーコンフィグ";  // a product name of 20 bytes

// The published record as another module sees it; empty when nothing is published.
std::vector<uint8_t> SharedBytes(size_t size) {
  // Opens the mapping by name, as a separate module would, instead of going through the
  // controller. The size must not exceed that of the mapping, because the copy below reads that
  // many bytes from the view.
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kKeyConfigMappingName);
  if (!mapping) return {};
  const uint8_t* view = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  std::vector<uint8_t> bytes;
  if (view) bytes.assign(view, view + size);
  if (view) UnmapViewOfFile(view);
  CloseHandle(mapping);
  return bytes;
}

std::string PluginPath() { return PluginHostDir() + "QvIptCfg.dll"; }

// Start-up's steps up to the published record.
void Publish(NQV_IptCfgCtrl& ctrl, const std::string& path) {
  // An ASSERT that fails here returns only from this helper, so the calling test carries on. The
  // groups must be appended before WriteShared, which refuses an empty group list.
  ASSERT_TRUE(ctrl.Initialize(path.c_str(), kTitle));
  AppendDefaultKeyGroups(ctrl.GetGroups());
  ASSERT_TRUE(ctrl.WriteShared(kKeyConfigMappingName));
}
}  // namespace

TEST(NFileMapServer, PublishesAndClosesNamedMemory) {
  NFileMapServer server;
  const char data[] = "record";
  EXPECT_FALSE(server.Initialize(nullptr, data, sizeof(data)));
  EXPECT_FALSE(server.Initialize("QvTestMap", nullptr, 4));
  EXPECT_FALSE(server.Initialize("QvTestMap", data, 0));
  ASSERT_TRUE(server.Initialize("QvTestMap", data, sizeof(data)));
  HANDLE other = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "QvTestMap");
  ASSERT_NE(other, nullptr);
  const char* view = static_cast<const char*>(MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view, "record");
  // Both the view and the handle have to go before Release is checked: Windows keeps a named
  // mapping alive while anything still refers to it, and the last open would then succeed.
  UnmapViewOfFile(view);
  CloseHandle(other);
  server.Release();
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "QvTestMap"), nullptr);
}

TEST(NFileMapServer, AnExistingMappingMustHoldTheWholeRecord) {
  // The 12288 bytes do not fit the single 4096-byte page created under the same name below.
  // Windows hands back the existing object at its old size, so the server has to notice that the
  // record is too long. The later call with 4096 bytes fits exactly and succeeds.
  std::vector<uint8_t> data(3 * 4096, 0xAB);
  HANDLE small = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "QvTestMapSmall");
  ASSERT_NE(small, nullptr);
  NFileMapServer server;
  EXPECT_FALSE(server.Initialize("QvTestMapSmall", data.data(), static_cast<uint32_t>(data.size())));
  EXPECT_EQ(server.GetView(), nullptr);
  EXPECT_TRUE(server.Initialize("QvTestMapSmall", data.data(), 4096));
  server.Release();
  CloseHandle(small);
}

TEST(KeyConfigExchange, FirstRunPublishesTheDefaultsAndSavesThePluginsEdits) {
  TempFolder dir;
  const std::string path = dir.File("keycfg.dat");
  // The runs are counted from this starting value, so plug-in runs made by other tests in the same
  // process do not matter.
  const int runsBefore = PluginRuns();
  {
    NQV_IptCfgCtrl ctrl;
    Publish(ctrl, path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);  // created empty

    std::vector<uint8_t> expected;
    ASSERT_TRUE(BuildKeyConfigRecord(expected, kTitle, ctrl.GetGroups()));
    ASSERT_EQ(expected.size(), 305u);
    EXPECT_EQ(SharedBytes(expected.size()), expected);

    // Twice in a row: the second run sees the first run's edit.
    EXPECT_TRUE(RunInputConfigPlugin(nullptr, PluginPath().c_str()));
    EXPECT_TRUE(RunInputConfigPlugin(nullptr, PluginPath().c_str()));
    EXPECT_EQ(PluginRuns(), runsBefore + 2);
    ctrl.ReadShared();
    // ReadShared has closed the mapping, so opening it by name fails and the helper returns no
    // bytes.
    EXPECT_TRUE(SharedBytes(1).empty());  // the memory lives only while the dialog is open
    const KeyConfigBindingSet* action = ctrl.GetBindingSet(1);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->count, 11);
    // The default 90 is raised by one in each of the two runs, giving 92. The neighbouring entry
    // keeps its 67, which shows that the edit stayed within one code pair.
    EXPECT_EQ(action->pairs[0].keyboard, 90 + 2);
    EXPECT_EQ(action->pairs[0].controller, 0x50000);
    EXPECT_EQ(action->pairs[1].keyboard, 67);
    EXPECT_EQ(ctrl.GetBindingSet(0)->pairs[0].keyboard, 13);
    EXPECT_EQ(ctrl.GetBindingSet(2), nullptr);
    EXPECT_TRUE(ctrl.SaveFile());
  }
  EXPECT_EQ(ReadBytes(path).size(), 148u);

  // The next start publishes the saved binding in place of the default.
  NQV_IptCfgCtrl again;
  // The saved file now holds two sets whose counts match the default groups, so the saved codes
  // overwrite the defaults while the record is being published.
  Publish(again, path);
  EXPECT_EQ(again.GetGroups()[1].entries[0].keyboard, 92);
  EXPECT_EQ(again.GetGroups()[1].entries[0].controller, 0x50000);
  again.Release();
  EXPECT_TRUE(again.GetGroups().empty());
  EXPECT_EQ(again.GetBindingSet(1)->pairs[0].keyboard, 92);  // the sets stay
}

TEST(KeyConfigExchange, FailuresLeaveNothingPublished) {
  TempFolder dir;
  NQV_IptCfgCtrl ctrl;
  EXPECT_FALSE(ctrl.Initialize(nullptr, kTitle));
  // The folder does not exist, so the file can be neither opened nor created. The successful
  // Initialize that follows must clear the unwritable flag again.
  EXPECT_FALSE(ctrl.Initialize((dir.Dir() + "missing/keycfg.dat").c_str(), kTitle));
  EXPECT_TRUE(ctrl.IsFolderUnwritable());

  ASSERT_TRUE(ctrl.Initialize(dir.File("keycfg.dat").c_str(), kTitle));
  EXPECT_FALSE(ctrl.IsFolderUnwritable());
  EXPECT_FALSE(ctrl.WriteShared(kKeyConfigMappingName));  // no groups
  AppendDefaultKeyGroups(ctrl.GetGroups());
  EXPECT_FALSE(ctrl.WriteShared(nullptr));
  // The plug-in absent, or without its export: the record comes back as it was published.
  ASSERT_TRUE(ctrl.WriteShared(kKeyConfigMappingName));
  EXPECT_FALSE(RunInputConfigPlugin(nullptr, (dir.Dir() + "QvIptCfg.dll").c_str()));
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof(self));
  EXPECT_FALSE(RunInputConfigPlugin(nullptr, self));
  // A failed plug-in run does not end the exchange: the record can still be read back, and the
  // first action key is the default 90.
  ctrl.ReadShared();
  EXPECT_EQ(ctrl.GetBindingSet(1)->pairs[0].keyboard, 90);
}

TEST(KeyConfigExchange, BindingsReachTheInputLayer) {
  TempFolder dir;
  NQV_IptCfgCtrl ctrl;
  Publish(ctrl, dir.File("keycfg.dat"));
  ctrl.ReadShared();
  NdxInput input(16, 2);
  NQV_KeyCtrl keys;
  EXPECT_FALSE(keys.Init(17, &input));  // nothing bound yet
  EXPECT_FALSE(keys.Init(0, nullptr));
  ApplyKeyConfig(&ctrl, &input);
  ASSERT_TRUE(keys.Init(kKeyCount, &input));
  // The slots are compared as pointers: with an input given, the key control shares the input's
  // button states and keeps no copies of its own.
  for (int id = 0; id < kKeyCount; ++id) EXPECT_EQ(keys.GetSlot(id), input.GetButtonState(id)) << id;
  EXPECT_EQ(keys.GetSlot(kKeyCount), nullptr);
  // The pause key (16) is the action group's last entry: Esc and controller button 4.
  EXPECT_FALSE(input.AddBinding(16, 27));
  EXPECT_FALSE(input.AddBinding(16, 0x40000));
  EXPECT_TRUE(input.AddBinding(16, 'P'));

  // Without an input the control supplies its own slots, which start as not pushed.
  NQV_KeyCtrl own;
  ASSERT_TRUE(own.Init(3, nullptr));
  ASSERT_NE(own.GetSlot(2), nullptr);
  EXPECT_EQ(own.GetSlot(2)->pushed, 0);
}

TEST(KeyConfigExchange, AFolderThatTakesNoFileIsReported) {
  TempFolder dir;
  const std::string path = dir.Dir() + "missing/keycfg.dat";
  NQV_IptCfgCtrl ctrl;
  ASSERT_FALSE(ctrl.Initialize(path.c_str(), kTitle));
  ASSERT_TRUE(ctrl.IsFolderUnwritable());
  // The watcher is set up before the message is shown, so that the dialog is there to be found in
  // its list afterwards. GetPath must still return the path after the failed Initialize, as the
  // text has to name it.
  DialogWatcher watcher;
  ShowUnwritableFolderMessage(ctrl.GetPath().c_str());
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].caption, "Init Key Config");
  EXPECT_NE(watcher.Seen()[0].Text().find(path), std::string::npos);
  EXPECT_EQ(watcher.Seen()[0].owner, nullptr);
}
