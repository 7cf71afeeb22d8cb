// The shipped input-configuration plug-in against a record published as the game module publishes it:
// what the dialog shows, what Cancel and OK leave in the shared memory, and the records it refuses.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "DialogWatcher.h"
#include "KeyConfig.h"
#include "KeyInput.h"
#include "NFileMap/NFileMapServer.h"

namespace {
using RunFn = bool(WINAPI*)(HWND);
const char kMapping[] = "FileMapping_QvIptCfgData";

std::string Text(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The window that has the focus in window's thread.
HWND FocusIn(HWND window) {
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
  return thread.hwndFocus;
}

// The game's two groups and a third whose keyboard binding (a mouse button) has no name in the dialog.
std::vector<KeyConfigGroup> Groups() {
  std::vector<KeyConfigGroup> groups;
  AppendDefaultKeyGroups(groups);
  KeyConfigGroup other;
  other.name = "その他";
  other.count = 1;
  other.entries[0] = {"マウス", 0x100, 0x20000};
  groups.push_back(other);
  return groups;
}

// The visible page of the dialog whose caption is caption.
HWND VisiblePage(const std::string& caption, HWND* dialogOut = nullptr) {
  HWND dialog = FindWindowA("#32770", caption.c_str());
  if (dialogOut) *dialogOut = dialog;
  for (HWND page = FindWindowExA(dialog, nullptr, "#32770", nullptr); page;
       page = FindWindowExA(dialog, page, "#32770", nullptr)) {
    if (IsWindowVisible(page)) return page;
  }
  return nullptr;
}


class IptCfgPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    mc_module = LoadLibraryA(QV_DIST_DIR "/QvIptCfg.dll");
    ASSERT_NE(mc_module, nullptr);
    run = reinterpret_cast<RunFn>(reinterpret_cast<void*>(GetProcAddress(mc_module, "DLL_Run")));
    ASSERT_NE(run, nullptr);
  }
  void TearDown() override {
    if (mc_module) FreeLibrary(mc_module);
  }
  void Publish(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(server.Initialize(kMapping, bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
  std::vector<uint8_t> Shared(size_t size) const { return {server.GetView(), server.GetView() + size}; }

  RunFn run = nullptr;
  NFileMapServer server;

 private:
  HMODULE mc_module = nullptr;
};
}  // namespace

TEST_F(IptCfgPlugin, ShowsEveryGroupAndCancelLeavesEveryByte) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "キーコンフィグ", Groups()));
  Publish(record);
  int tabs = -1;
  std::string title, row0Keyboard, row0Pad, row5Label, row6Label;
  bool row6Enabled = true, row5Enabled = false;
  DialogWatcher watcher([&](const SeenDialog& seen) {
    HWND dialog = nullptr;
    HWND page = VisiblePage(seen.caption, &dialog);
    tabs = static_cast<int>(SendMessageA(GetDlgItem(dialog, 1000), TCM_GETITEMCOUNT, 0, 0));
    title = Text(GetDlgItem(dialog, 1035));
    row0Keyboard = Text(GetDlgItem(page, 1052));
    row0Pad = Text(GetDlgItem(page, 1036));
    row5Label = Text(GetDlgItem(page, 1020));
    row5Enabled = IsWindowEnabled(GetDlgItem(page, 1013));
    row6Label = Text(GetDlgItem(page, 1021));
    row6Enabled = IsWindowEnabled(GetDlgItem(page, 1014)) || IsWindowEnabled(GetDlgItem(page, 1042));
    return 1007;
  });
  EXPECT_TRUE(run(nullptr));
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].caption, "インプットコンフィグ Version 1, 1, 0, 5");
  EXPECT_EQ(tabs, 3);
  EXPECT_EQ(title, "キーコンフィグ");
  EXPECT_EQ(row0Keyboard, "RETURN");
  EXPECT_EQ(row0Pad, "Pad 1 Bt 01");
  EXPECT_EQ(row5Label, "→");
  EXPECT_TRUE(row5Enabled);
  // The system group has six actions: the seventh row is empty and disabled.
  EXPECT_EQ(row6Label, "");
  EXPECT_FALSE(row6Enabled);
  EXPECT_EQ(Shared(4096), [&] {
    std::vector<uint8_t> page = record;
    page.resize(4096, 0);
    return page;
  }());
}

TEST_F(IptCfgPlugin, OkWritesTheCapturedKeyInPlaceAndNothingElse) {
  std::vector<KeyConfigGroup> groups = Groups();
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "キーコンフィグ", groups));
  Publish(record);
  std::string captured;
  bool focusIsPage = false;
  DialogWatcher watcher([&](const SeenDialog& seen) {
    HWND edit = GetDlgItem(VisiblePage(seen.caption), 1052);
    // The click gives the field the focus, with which its capture starts.
    PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    for (int wait = 0; wait < 500 && FocusIn(edit) != edit; ++wait) Sleep(10);
    HoldKeyUntil('Z', [&] { return Text(edit) == "Z"; }, 5000);
    captured = Text(edit);
    // The capture ends: the focus goes back to the page.
    for (int wait = 0; wait < 500 && FocusIn(edit) == edit; ++wait) Sleep(10);
    focusIsPage = FocusIn(edit) == GetParent(edit);
    return 1006;
  });
  EXPECT_TRUE(run(nullptr));
  EXPECT_EQ(captured, "Z");
  EXPECT_TRUE(focusIsPage);
  // Only the captured code changed, and the code without a name in the dialog became 0.
  groups[0].entries[0].keyboard = 'Z';
  groups[2].entries[0].keyboard = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(BuildKeyConfigRecord(expected, "キーコンフィグ", groups));
  EXPECT_EQ(Shared(expected.size()), expected);
}

TEST_F(IptCfgPlugin, NoGroupsGiveADialogWithoutTabs) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(BuildKeyConfigRecord(record, "空", {}));
  Publish(record);
  int tabs = -1;
  bool page = true;
  DialogWatcher watcher([&](const SeenDialog& seen) {
    HWND dialog = FindWindowA("#32770", seen.caption.c_str());
    tabs = static_cast<int>(SendMessageA(GetDlgItem(dialog, 1000), TCM_GETITEMCOUNT, 0, 0));
    page = FindWindowExA(dialog, nullptr, "#32770", nullptr) != nullptr;
    return 1006;
  });
  EXPECT_TRUE(run(nullptr));
  EXPECT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(tabs, 0);
  EXPECT_FALSE(page);
  EXPECT_EQ(Shared(record.size()), record);
}

TEST_F(IptCfgPlugin, RefusesBadRecordsWithoutADialog) {
  DialogWatcher watcher([](const SeenDialog&) { return 1007; });
  EXPECT_FALSE(run(nullptr)) << "no shared memory";

  std::vector<uint8_t> good;
  ASSERT_TRUE(BuildKeyConfigRecord(good, "キーコンフィグ", Groups()));
  std::vector<uint8_t> version2 = good;
  version2[0] = 2;
  // The view is one page: a title that fills it has no end inside it.
  std::vector<uint8_t> unterminated(4096, 'x');
  unterminated[0] = 1;
  // An entry whose codes would lie beyond the page.
  std::vector<uint8_t> truncated = {1, 'T', 0, 1, 'G', 0, 1};
  truncated.resize(4096 - 3, 'e');
  truncated.push_back(0);
  truncated.resize(4096, 0x11);
  const std::vector<uint8_t>* records[] = {&version2, &unterminated, &truncated};
  for (const std::vector<uint8_t>* record : records) {
    Publish(*record);
    EXPECT_FALSE(run(nullptr)) << record->size();
    EXPECT_EQ(Shared(record->size()), *record);
    server.Release();
  }
  Sleep(200);
  EXPECT_TRUE(watcher.Seen().empty());
}
