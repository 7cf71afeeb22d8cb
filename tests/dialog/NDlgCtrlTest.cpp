/*
 * Drives the dialog control wrappers against real Win32 controls. The fixture makes the dialog
 * from a template in the test's own module, and a test binds a wrapper to one control through the
 * dialog handle and an id. What the wrapper does is then read back with plain Win32 calls, or a
 * change made with plain calls is read through the wrapper, so the two sides check each other.
 * Binding has to come first: the opening test fixes what unbound wrappers answer. The dialog is
 * made anew for each test, so no state carries over.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "DialogTestIds.h"
#include "Windows/Dialog/NDLGBASE.h"
#include "Windows/Dialog/NDLGCTRL.h"

namespace {

// TRUE for WM_INITDIALOG lets the system set the default focus; 0 for the rest leaves the default
// handling in place. The tab pages use it too.
INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The test dialog, modeless so that nothing waits for a user.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window classes have to be registered before the dialog is made: CreateDialogParamA fails if
    // its template names an unknown class.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override { DestroyWindow(dialog); }
  // Reads the control itself, never a wrapper. The zeroed buffer gives "" for a missing item, and
  // a text over 4095 bytes would be cut.
  std::string Text(int id) const {
    char text[4096] = {};
    GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
  }
  HWND Item(int id) const { return GetDlgItem(dialog, id); }
  HWND dialog = nullptr;
};

// Each call must report failure through its return value: false, null, 0, "" or, for the radio
// group's selection, -1. The static text is the witness: its text, visibility and enabled state
// are compared at the end.
TEST_F(DialogTest, UnboundWrappersDoNothing) {
  SetDlgItemTextA(dialog, IDC_STATIC_TEXT, "kept");
  NDLGSTATIC text;
  NDLGEDIT edit;
  NDLGCHECK check;
  NDLGLIST list;
  NDLGSPIN spin;
  NDLGIMAGE image;
  NDLGRADIO radio;
  NDLGTAB tab;
  NMenuItemCtrl menu;
  EXPECT_FALSE(text.IsInitialize());
  EXPECT_FALSE(text.SetText("x"));
  EXPECT_FALSE(text.Show(false));
  EXPECT_FALSE(text.Enable(false));
  EXPECT_FALSE(text.prvEnable(IDC_STATIC_TEXT, false));
  EXPECT_EQ(text.GetItemHandle(), nullptr);
  EXPECT_FALSE(edit.SetText("x"));
  EXPECT_FALSE(edit.AppendFormat("%d", 1));
  EXPECT_FALSE(edit.Clear());
  EXPECT_FALSE(edit.SetSel(0, 1));
  EXPECT_FALSE(edit.LineScroll(0, 1));
  EXPECT_EQ(edit.GetLineCount(), 0);
  EXPECT_FALSE(check.SetCheck(true));
  EXPECT_FALSE(check.IsChecked());
  EXPECT_FALSE(list.AddString("x"));
  EXPECT_FALSE(list.SelectString("x"));
  EXPECT_FALSE(list.Clear());
  EXPECT_EQ(list.GetItemText(0), "");
  EXPECT_FALSE(spin.SetPos(3));
  EXPECT_FALSE(spin.SetRange(0, 3));
  EXPECT_EQ(spin.GetPos(), 0);
  EXPECT_FALSE(image.SetBitmap(nullptr));
  EXPECT_FALSE(radio.IsInitialize());
  EXPECT_FALSE(radio.AddButton(IDC_RADIO1));
  EXPECT_FALSE(radio.Select(IDC_RADIO1));
  EXPECT_EQ(radio.GetSelected(), -1);
  EXPECT_FALSE(tab.PushBack("x", IDD_PAGE, QuietProc));
  EXPECT_EQ(tab.GetTabCtrlStatePtr(0), nullptr);
  EXPECT_FALSE(menu.Enable(false));

  // A null dialog binds nothing; a negative id leaves the wrapper unusable.
  EXPECT_FALSE(text.Initialize(nullptr, IDC_STATIC_TEXT));
  // True here does not mean usable: with a negative id Initialize succeeds while IsInitialize
  // stays false. The menu wrapper differs and refuses such an id outright.
  EXPECT_TRUE(text.Initialize(dialog, -1));
  EXPECT_FALSE(text.IsInitialize());
  EXPECT_FALSE(text.SetText("x"));
  EXPECT_FALSE(radio.Initialize(nullptr));
  EXPECT_FALSE(menu.Initialize(nullptr, IDC_MENU_QUIT));
  EXPECT_FALSE(menu.Initialize(dialog, -1));
  EXPECT_EQ(Text(IDC_STATIC_TEXT), "kept");
  // The style bit is the control's own state; IsWindowVisible would also depend on the dialog
  // being shown.
  EXPECT_TRUE(GetWindowLongA(Item(IDC_STATIC_TEXT), GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_STATIC_TEXT)));
}

TEST_F(DialogTest, TextsChecksEnablingAndVisibility) {
  NDLGSTATIC text;
  NDLGBUTTON button;
  NDLGCHECK check;
  ASSERT_TRUE(text.Initialize(dialog, IDC_STATIC_TEXT));
  ASSERT_TRUE(button.Initialize(dialog, IDC_BUTTON));
  ASSERT_TRUE(check.Initialize(dialog, IDC_CHECK));
  EXPECT_EQ(text.GetItemHandle(), Item(IDC_STATIC_TEXT));
  EXPECT_EQ(text.GetUserWord(), 0);
  // 0x10000 does not fit in 16 bits: cut to a 16-bit word it would read back as 0, the starting
  // value.
  text.SetUserWord(0x10000);
  EXPECT_EQ(text.GetUserWord(), 0x10000);

  EXPECT_TRUE(text.SetText("テキスト"));
  EXPECT_EQ(Text(IDC_STATIC_TEXT), "テキスト");
  EXPECT_FALSE(text.SetText(nullptr));
  EXPECT_EQ(Text(IDC_STATIC_TEXT), "テキスト");
  EXPECT_TRUE(button.SetText("go"));
  EXPECT_EQ(Text(IDC_BUTTON), "go");

  EXPECT_FALSE(check.IsChecked());
  EXPECT_TRUE(check.SetCheck(true));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), BST_CHECKED);
  EXPECT_TRUE(check.IsChecked());
  // Unticked behind the wrapper's back, so IsChecked has to ask the control and not remember the
  // last SetCheck.
  CheckDlgButton(dialog, IDC_CHECK, BST_UNCHECKED);
  EXPECT_FALSE(check.IsChecked());

  EXPECT_TRUE(button.Enable(false));
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON)));
  EXPECT_TRUE(button.prvEnable(IDC_CHECK, false));  // any item of the same dialog
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_CHECK)));
  EXPECT_TRUE(button.Enable(true));
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_BUTTON)));

  // IsWindowVisible needs the parent visible as well, so the check after Show(true) could not hold
  // on a hidden dialog. This way of showing it does not take the activation.
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(button.Show(false));
  EXPECT_FALSE(IsWindowVisible(Item(IDC_BUTTON)));
  EXPECT_TRUE(button.Show(true));
  EXPECT_TRUE(IsWindowVisible(Item(IDC_BUTTON)));
}

TEST_F(DialogTest, EditWritesAtTheCaret) {
  NDLGEDIT edit;
  ASSERT_TRUE(edit.Initialize(dialog, IDC_EDIT));
  SetDlgItemTextA(dialog, IDC_EDIT, "old");
  // Setting the whole text leaves the caret at the start; without this move the insertion would
  // give "+newold".
  SendMessageA(Item(IDC_EDIT), EM_SETSEL, 3, 3);
  EXPECT_TRUE(edit.SetText("+new"));
  EXPECT_EQ(Text(IDC_EDIT), "old+new");  // inserted, not replacing
  EXPECT_TRUE(edit.Clear());
  EXPECT_EQ(Text(IDC_EDIT), "");
  EXPECT_TRUE(edit.SetText("abc"));
  EXPECT_EQ(Text(IDC_EDIT), "abc");
  // Selects just the "a", which ReplaceSel swaps for "Z": "abc" becomes "Zbc".
  EXPECT_TRUE(edit.SetSel(0, 1));
  EXPECT_TRUE(edit.ReplaceSel("Z"));
  EXPECT_EQ(Text(IDC_EDIT), "Zbc");
  EXPECT_FALSE(edit.SetText(nullptr));
  // The replacement left the caret behind the "Z"; this puts it at the end, so the formatted text
  // follows "Zbc".
  EXPECT_TRUE(edit.SetSel(3, 3));
  EXPECT_TRUE(edit.AppendFormat("\r\n%d:%s\r\n", 42, "x"));
  EXPECT_EQ(Text(IDC_EDIT), "Zbc\r\n42:x\r\n");
  // "Zbc", "42:x" and the empty line after the last line break.
  EXPECT_EQ(edit.GetLineCount(), 3);
  // Scrolling up by the full line count reaches the top from any position.
  EXPECT_TRUE(edit.LineScroll(0, -edit.GetLineCount()));

  // A formatted text longer than its buffer is cut, never written past it.
  EXPECT_TRUE(edit.Clear());
  // Of 3000 characters 1023 remain, what a 1024-byte buffer holds beside its terminating zero. The
  // call still reports success.
  const std::string longText(3000, 'y');
  EXPECT_TRUE(edit.AppendFormat("%s", longText.c_str()));
  EXPECT_EQ(Text(IDC_EDIT), std::string(1023, 'y'));
}

TEST_F(DialogTest, ListKeepsInsertionOrderAndSearchesAfterTheFirstItem) {
  NDLGLIST list;
  ASSERT_TRUE(list.Initialize(dialog, IDC_LIST));
  const char* items[] = {"alpha zero", "zeta", "ALPHA two", "beta"};
  for (const char* item : items) EXPECT_TRUE(list.AddString(item));
  EXPECT_FALSE(list.AddString(nullptr));
  HWND box = Item(IDC_LIST);
  ASSERT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 4);
  char text[64];
  SendMessageA(box, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "zeta");  // the sorting list box keeps insertion order

  struct Case {
    const char* prefix;
    bool found;
    // Compared only when found is true, so the 0 in the "gamma" row has no meaning.
    int selected;
  };
  // "alpha" fits items 0 and 2. The search begins at item 1, passes "zeta" and stops at "ALPHA
  // two", so 2 is selected; item 0 is reached only after the end of the list.
  const Case cases[] = {
      {"alpha", true, 2},  // the first match after item 0, ignoring case
      {"ZE", true, 1},
      {"alpha z", true, 0},  // wraps back to item 0
      {"gamma", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.SelectString(c.prefix), c.found) << c.prefix;
    if (c.found) {
      EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), c.selected) << c.prefix;
    }
  }
  EXPECT_EQ(list.GetItemText(2), "ALPHA two");
  EXPECT_EQ(list.GetItemText(-1), "");
  // With four items the last index is 3, so 4 is the first one past the end.
  EXPECT_EQ(list.GetItemText(4), "");
  EXPECT_TRUE(list.Clear());
  EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(list.GetItemText(0), "");
}

TEST_F(DialogTest, PicturesUpDownAndRadioGroups) {
  NDLGIMAGE bitmap, icon;
  ASSERT_TRUE(bitmap.Initialize(dialog, IDC_BITMAP));
  ASSERT_TRUE(icon.Initialize(dialog, IDC_ICON_PICTURE));
  EXPECT_FALSE(bitmap.SetBitmap(nullptr));
  EXPECT_FALSE(icon.SetIcon(nullptr));
  HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
  EXPECT_TRUE(bitmap.SetBitmap(picture));
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(Item(IDC_BITMAP), STM_GETIMAGE, IMAGE_BITMAP, 0)), picture);
  // A shared system icon, which must not be destroyed, unlike the bitmap above.
  HICON application = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
  EXPECT_TRUE(icon.SetIcon(application));
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(Item(IDC_ICON_PICTURE), STM_GETIMAGE, IMAGE_ICON, 0)), application);

  NDLGSPIN spin;
  ASSERT_TRUE(spin.Initialize(dialog, IDC_SPIN));
  EXPECT_EQ(spin.GetPos(), 5);
  const LRESULT range = SendMessageA(Item(IDC_SPIN), UDM_GETRANGE, 0, 0);
  EXPECT_EQ(LOWORD(range), 10);  // upper
  EXPECT_EQ(HIWORD(range), 0);   // lower
  // The lower bound must be below the upper one: a reversed range and an empty one are both
  // refused, and the control keeps its old range.
  EXPECT_FALSE(spin.SetRange(5, 2));
  EXPECT_FALSE(spin.SetRange(4, 4));
  EXPECT_EQ(SendMessageA(Item(IDC_SPIN), UDM_GETRANGE, 0, 0), range);
  EXPECT_TRUE(spin.SetRange(2, 30));
  // 25 lies outside the old range of 0 to 10, and the control would clamp it; the range has to be
  // widened first.
  EXPECT_TRUE(spin.SetPos(25));
  EXPECT_EQ(spin.GetPos(), 25);

  NDLGRADIO radio;
  ASSERT_TRUE(radio.Initialize(dialog));
  EXPECT_FALSE(radio.IsInitialize());  // no button yet
  // Ticked before it joins the group, to show that AddButton clears the tick.
  CheckDlgButton(dialog, IDC_RADIO2, BST_CHECKED);
  for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}) EXPECT_TRUE(radio.AddButton(id));
  EXPECT_FALSE(radio.AddButton(IDC_RADIO2));
  EXPECT_FALSE(radio.AddButton(-1));
  EXPECT_TRUE(radio.IsInitialize());
  EXPECT_EQ(radio.GetSelected(), -1);  // added buttons start unticked
  EXPECT_TRUE(radio.Contains(IDC_RADIO3));
  EXPECT_FALSE(radio.Contains(IDC_CHECK));
  EXPECT_TRUE(radio.Select(IDC_RADIO3));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO3), BST_CHECKED);
  EXPECT_EQ(radio.GetSelected(), IDC_RADIO3);
  // An id outside the group is refused without disturbing the current choice.
  EXPECT_FALSE(radio.Select(IDC_CHECK));
  EXPECT_EQ(radio.GetSelected(), IDC_RADIO3);
  // CheckDlgButton changes this button alone, so the first and third are now both ticked.
  CheckDlgButton(dialog, IDC_RADIO1, BST_CHECKED);
  EXPECT_EQ(radio.GetSelected(), IDC_RADIO1);  // the first ticked in group order
  EXPECT_TRUE(radio.prvEnable(IDC_RADIO2, false));
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_RADIO2)));
  // The static control does not take ownership of the bitmap, so the test deletes it.
  DeleteObject(picture);
}

TEST_F(DialogTest, TabsShowOnePageAtATime) {
  NDLGTAB tab;
  ASSERT_TRUE(tab.Initialize(dialog, IDC_TAB));
  EXPECT_FALSE(tab.PushBack(nullptr, IDD_PAGE, QuietProc));
  EXPECT_FALSE(tab.PushBack("x", IDD_PAGE, nullptr));
  EXPECT_FALSE(tab.PushBack("x", -1, QuietProc));
  // The arguments are well formed, but there is no such dialog template, so the page cannot be
  // made.
  EXPECT_FALSE(tab.PushBack("missing", 999, QuietProc));
  ASSERT_TRUE(tab.PushBack("システム", IDD_PAGE, QuietProc));
  ASSERT_TRUE(tab.PushBack("アクション", IDD_PAGE, QuietProc));
  HWND control = Item(IDC_TAB);
  // Exactly 2: the four refused calls must not leave a tab without a page.
  EXPECT_EQ(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0), 2);
  char name[32] = {};
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = name;
  item.cchTextMax = sizeof(name);
  SendMessageA(control, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(name, "アクション");

  NDLTABCtrlStateType* first = tab.GetTabCtrlStatePtr(0);
  NDLTABCtrlStateType* second = tab.GetTabCtrlStatePtr(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tab.GetTabCtrlStatePtr(2), nullptr);
  EXPECT_EQ(first->name, "システム");
  // The page is a child of the dialog, and so a sibling of the tab control, not its child.
  EXPECT_EQ(GetParent(first->page), dialog);
  EXPECT_TRUE(GetWindowLongA(first->page, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(second->page, GWL_STYLE) & WS_VISIBLE);

  // The page covers the tab control's display area.
  RECT display;
  GetClientRect(control, &display);
  SendMessageA(control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  RECT page;
  GetWindowRect(second->page, &page);
  // Only sizes are compared, since the page is measured in screen coordinates and the display area
  // in the tab control's own.
  EXPECT_EQ(page.right - page.left, display.right - display.left);
  EXPECT_EQ(page.bottom - page.top, display.bottom - display.top);

  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the notification is built by hand. Its header holds
  // no tab index, which is why the selection moves first.
  SendMessageA(control, TCM_SETCURSEL, 1, 0);
  // The right code from the wrong control must not switch pages.
  NMHDR other = {Item(IDC_LIST), IDC_LIST, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_FALSE(tab.OnNotify(&other));
  NMHDR change = {control, IDC_TAB, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_TRUE(tab.OnNotify(&change));
  EXPECT_FALSE(GetWindowLongA(first->page, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(GetWindowLongA(second->page, GWL_STYLE) & WS_VISIBLE);

  // Copied out because the page state must not be read after Release.
  HWND firstPage = first->page;
  tab.Release();
  EXPECT_FALSE(IsWindow(firstPage));
  EXPECT_FALSE(tab.IsInitialize());
  EXPECT_EQ(tab.GetTabCtrlStatePtr(0), nullptr);
}

TEST_F(DialogTest, MenuItemsGreyOutAndKeepTheirCheck) {
  NMenuItemCtrl quit;
  HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(quit.Initialize(plain, IDC_MENU_QUIT));  // no menu
  EXPECT_FALSE(quit.Enable(false));
  DestroyWindow(plain);

  ASSERT_TRUE(quit.Initialize(dialog, IDC_MENU_QUIT));
  HMENU menu = GetMenu(dialog);
  EXPECT_TRUE(quit.Enable(false));
  UINT state = GetMenuState(menu, IDC_MENU_QUIT, MF_BYCOMMAND);
  EXPECT_TRUE(state & MF_GRAYED);
  // Greyed and disabled are separate flags, and Enable(false) has to set both while the tick
  // stays.
  EXPECT_TRUE(state & MF_DISABLED);
  EXPECT_TRUE(state & MF_CHECKED);
  // The neighbouring item shows that only the bound id is affected.
  EXPECT_EQ(GetMenuState(menu, IDC_MENU_OPEN, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_TRUE(quit.Enable(true));
  state = GetMenuState(menu, IDC_MENU_QUIT, MF_BYCOMMAND);
  EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_TRUE(state & MF_CHECKED);
}

}  // namespace
