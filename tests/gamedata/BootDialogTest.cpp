/*
 * Runs ShowBootDialog and answers it through a DialogWatcher, whose callback inspects the open
 * dialog, may change its controls and returns the id of the command to answer with. A test first
 * prepares config.ini or the key configuration where it needs them, then sets up the watcher, and
 * only then calls Run, which loads the settings and shows the dialog. What the callback saw is
 * kept in the fixture and checked after Run returns, next to the settings the dialog left behind.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "Base/NIniCtrl2.h"
#include "BootDialog.h"
#include "BootDialogIds.h"
#include "DialogWatcher.h"
#include "ExchangeTestUtil.h"
#include "GameDataTestUtil.h"
#include "NQV_IptCfgCtrl.h"
#include "SaveStateIni.h"

namespace {
// What the watcher saw of the dialog's controls before answering.
struct DialogLook {
  bool windowChecked = false, fullChecked = false;
  // The id of the checked texture button, or 0 if none is checked.
  int textureChecked = 0;
  bool keyConfigEnabled = false;
  int focusId = 0;
};

// #32770 is the window class Windows gives to standard dialogs; the caption tells this one from
// others.
HWND FindDialog(const SeenDialog& seen) { return FindWindowA("#32770", seen.caption.c_str()); }

DialogLook Look(HWND dialog) {
  DialogLook look;
  look.windowChecked = IsDlgButtonChecked(dialog, IDC_BOOT_WINDOW) == BST_CHECKED;
  look.fullChecked = IsDlgButtonChecked(dialog, IDC_BOOT_FULLSCREEN) == BST_CHECKED;
  for (int id : {IDC_BOOT_TEX_AUTO, IDC_BOOT_TEX_32, IDC_BOOT_TEX_16}) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) look.textureChecked = id;
  }
  look.keyConfigEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_BOOT_KEYCONFIG)) != FALSE;
  // GetFocus answers only for the calling thread, so the focus is asked of the thread that owns
  // the dialog. The call fails unless cbSize is set first.
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus) {
    look.focusId = GetDlgCtrlID(info.hwndFocus);
  }
  return look;
}

class BootDialogTest : public ::testing::Test {
 protected:
  // The folder is new and empty, so Open has to succeed without an existing file.
  void SetUp() override { ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini")); }
  // Runs the dialog as start-up does: settings read first, then the dialog over the ini store.
  bool Run(const std::string& hostDir) {
    LoadSettings(settings, ini);
    return ShowBootDialog(GetModuleHandleA(nullptr), &ini, &settings, hostDir.c_str());
  }
  void WriteIni(const char* text) { WriteBytes(dir.File("config.ini"), std::vector<uint8_t>(text, text + strlen(text))); }

  // Declared before ini, so the folder is removed only after the store opened in it is gone.
  TempFolder dir;
  NIniCtrl2 ini;
  SaveStateIniType settings;
  DialogLook look;
  std::string caption;
};
}  // namespace

TEST_F(BootDialogTest, FirstRunOffersFullScreenAndStartsInAWindowWhenChosen) {
  DialogWatcher watcher([this](const SeenDialog& seen) {
    caption = seen.caption;
    HWND dialog = FindDialog(seen);
    look = Look(dialog);
    // Checks the last id and clears the others in the range given by the first two.
    CheckRadioButton(dialog, IDC_BOOT_WINDOW, IDC_BOOT_FULLSCREEN, IDC_BOOT_WINDOW);
    return IDC_BOOT_START;
  });
  EXPECT_TRUE(Run(PluginHostDir()));
  EXPECT_EQ(caption, "KorvamoTestProduct20 Version 1.0.0.1");
  EXPECT_TRUE(look.fullChecked);
  EXPECT_FALSE(look.windowChecked);
  EXPECT_EQ(look.textureChecked, IDC_BOOT_TEX_32);
  EXPECT_EQ(look.focusId, IDC_BOOT_FULLSCREEN);
  EXPECT_TRUE(look.keyConfigEnabled);
  // The window choice made in the callback is stored, while the untouched 32-bit preset comes back
  // as 1.
  EXPECT_EQ(settings.BootWin, 1);
  EXPECT_EQ(settings.TexFmt, 1u);
}

TEST_F(BootDialogTest, PresetsComeFromConfigIni) {
  struct Case {
    const char* file;
    bool window;
    int texture;
  };
  // TexFmt 2 selects 16 bit. 7 matches no button, so automatic is shown, and starting then stores
  // 0 in place of the 7.
  const Case cases[] = {{"[System]\r\nBootWin=1\r\nTexFmt=2\r\n", true, IDC_BOOT_TEX_16},
                        {"[System]\r\nBootWin=0\r\nTexFmt=7\r\n", false, IDC_BOOT_TEX_AUTO}};
  for (const Case& c : cases) {
    WriteIni(c.file);
    // Opened again because the file was rewritten after the previous open.
    ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini"));
    // Clears what the previous case left, so that the presets can only come from the file.
    settings = SaveStateIniType();
    DialogWatcher watcher([this](const SeenDialog& seen) {
      look = Look(FindDialog(seen));
      return IDC_BOOT_START;
    });
    EXPECT_TRUE(Run(PluginHostDir()));
    EXPECT_EQ(look.windowChecked, c.window) << c.file;
    EXPECT_EQ(look.focusId, c.window ? IDC_BOOT_WINDOW : IDC_BOOT_FULLSCREEN) << c.file;
    EXPECT_EQ(look.textureChecked, c.texture) << c.file;
    EXPECT_EQ(settings.BootWin, c.window ? 1 : 0);
    EXPECT_EQ(settings.TexFmt, c.texture == IDC_BOOT_TEX_16 ? 2u : 0u);
  }
}

TEST_F(BootDialogTest, QuitStoresNoChoice) {
  WriteIni("[System]\r\nBootWin=1\r\nTexFmt=2\r\n");
  ASSERT_TRUE(ini.Open(dir.Dir().c_str(), "config.ini"));
  DialogWatcher watcher([](const SeenDialog& seen) {
    HWND dialog = FindDialog(seen);
    // Both choices are moved away from the file's values, so a dialog that stored them on quitting
    // would be noticed below.
    CheckRadioButton(dialog, IDC_BOOT_WINDOW, IDC_BOOT_FULLSCREEN, IDC_BOOT_FULLSCREEN);
    CheckRadioButton(dialog, IDC_BOOT_TEX_AUTO, IDC_BOOT_TEX_16, IDC_BOOT_TEX_AUTO);
    return IDCANCEL;  // what Esc and the close box send
  });
  EXPECT_FALSE(Run(PluginHostDir()));
  EXPECT_EQ(settings.BootWin, 1);  // as read from the file
  EXPECT_EQ(settings.TexFmt, 2u);
}

TEST_F(BootDialogTest, KeyConfigurationButtonRunsThePlugin) {
  NQV_IptCfgCtrl ctrl;
  ASSERT_TRUE(ctrl.Initialize(dir.File("keycfg.dat").c_str(), "KorvamoTestProduct20 キーコンフィグ"));
  AppendDefaultKeyGroups(ctrl.GetGroups());
  // The bindings must be in the shared mapping before the dialog opens, since the plug-in started
  // from it works on them there.
  ASSERT_TRUE(ctrl.WriteShared(kKeyConfigMappingName));
  // The count lives in the environment of the process and may already include earlier runs, so
  // only the difference is checked.
  const int runsBefore = PluginRuns();
  DialogWatcher watcher([this](const SeenDialog& seen) {
    caption = seen.caption;
    HWND dialog = FindDialog(seen);
    // Posted, not sent, so the callback can return its answer without waiting for the plug-in. The
    // second click shows that the button works again after a run.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BOOT_KEYCONFIG, BN_CLICKED), 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BOOT_KEYCONFIG, BN_CLICKED), 0);
    return IDCANCEL;  // quitting still keeps the edited bindings
  });
  EXPECT_FALSE(Run(PluginHostDir()));
  EXPECT_EQ(PluginRuns(), runsBefore + 2);
  EXPECT_EQ(PluginParentCaption(), caption);  // the dialog owns the plug-in's window
  // Brings the plug-in's edit back from the shared mapping. SaveFile and the reload below then
  // show that it reaches the file as well.
  ctrl.ReadShared();
  EXPECT_EQ(ctrl.GetBindingSet(1)->pairs[0].keyboard, 92);
  ASSERT_TRUE(ctrl.SaveFile());
  std::vector<KeyConfigBindingSet> saved;
  LoadKeyConfigFile(dir.File("keycfg.dat").c_str(), saved);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].pairs[0].keyboard, 92);
}

TEST_F(BootDialogTest, WithoutThePluginTheButtonIsDisabled) {
  DialogWatcher watcher([this](const SeenDialog& seen) {
    look = Look(FindDialog(seen));
    return IDC_BOOT_START;
  });
  // The test's own empty folder takes the place of the host folder, so there is no plug-in to
  // find.
  EXPECT_TRUE(Run(dir.Dir()));
  EXPECT_FALSE(look.keyConfigEnabled);
}
