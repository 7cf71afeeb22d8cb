#pragma once
// The dialog-control wrappers with more than a text: edits, pictures, lists, up-down controls, radio
// groups, tab controls and menu items.
#include <windows.h>

#include <string>
#include <vector>

#include "Windows/Dialog/NDLGBASE.h"

class NDLGEDIT : public NDLGBASE3 {
 public:
  // Replaces the selection (at the caret when nothing is selected): empty the edit first to set its
  // whole text.
  bool SetText(const char* text) override;
  bool ReplaceSel(const char* text);
  // printf-style text at the caret; longer than 1023 characters is cut.
  bool AppendFormat(const char* format, ...);
  bool Clear();
  bool SetSel(int start, int end);
  int GetLineCount() const;
  bool LineScroll(int columns, int lines);
};

class NDLGIMAGE : public NDLGBASE2 {
 public:
  bool SetBitmap(HBITMAP bitmap);
  bool SetIcon(HICON icon);
};

class NDLGLIST : public NDLGBASE2 {
 public:
  ~NDLGLIST() override;
  // Appends at the end of the list box, also when the list box sorts.
  bool AddString(const char* text);
  bool Clear();
  // Selects the first item, searching from the second and wrapping to the first, whose text begins
  // with text regardless of case.
  bool SelectString(const char* text);
  // The stored text of an item; empty for an index outside the list.
  std::string GetItemText(int index) const;

 private:
  std::vector<std::string> mc_texts;
};

class NDLGSPIN : public NDLGBASE2 {
 public:
  // Binds, then position 5 and range 0 to 10.
  bool Initialize(HWND dialog, int itemId) override;
  bool SetPos(int position);
  // Fails, leaving the range, when lower is not below upper.
  bool SetRange(int lower, int upper);
  short GetPos() const;
};

class NDLGRADIO : public NDLGBASE {
 public:
  bool Initialize(HWND dialog);
  // A dialog is set and at least one button was added.
  bool IsInitialize() const override;
  // Appends a button, unticked; false for a negative id or one already in the group.
  bool AddButton(int id);
  bool Contains(int id) const;
  // Ticks exactly that button of the group; false for an id outside the group.
  bool Select(int id);
  // The first ticked button in group order, or -1.
  int GetSelected() const;

 private:
  std::vector<int> mc_ids;
};

// One page of a tab control.
struct NDLTABCtrlStateType {
  std::string name;
  HWND page = nullptr;
  DLGPROC procedure = nullptr;
};

// A tab control whose tabs each show a child dialog made from a template of the dialog's module.
class NDLGTAB : public NDLGBASE2 {
 public:
  ~NDLGTAB() override;
  // Registers the common controls, then binds.
  bool Initialize(HWND dialog, int itemId) override;
  // Adds a tab and its page, placed over the tab control's display area and hidden; the first tab's
  // page is shown.
  bool PushBack(const char* name, int templateId, DLGPROC procedure);
  // Shows page index and hides the others.
  bool prvChangeSheet(int index);
  // Follows a change of the selected tab of this control; false for any other notification.
  bool OnNotify(const NMHDR* header);
  NDLTABCtrlStateType* GetTabCtrlStatePtr(int index);
  int GetCount() const { return static_cast<int>(mc_tabs.size()); }
  // Destroys every page and unbinds.
  void Release();

 private:
  std::vector<NDLTABCtrlStateType*> mc_tabs;
};

// One command of a window's menu.
class NMenuItemCtrl {
 public:
  virtual ~NMenuItemCtrl() {}
  // Takes the window's menu; false (and id -1) for a null window, a negative id or a window without menu.
  bool Initialize(HWND window, int commandId);
  // Enabled, or disabled and grayed, keeping the item's other state.
  bool Enable(bool enable);

 private:
  HMENU mc_menu = nullptr;
  int mc_commandId = -1;
};
