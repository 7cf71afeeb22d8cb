#pragma once
// Wrappers of the controls of a dialog, shared by the host's dialogs, the game module's start-up dialog
// and the input-configuration plug-in. Each object names one control by its dialog window and item id;
// every operation first checks that the object was initialised and otherwise fails (false, empty or 0)
// and reports the step through the diagnostic hook.
#include <windows.h>

#include <cstdint>
#include <string>

class NDLGBASE {
 public:
  virtual ~NDLGBASE() {}
  virtual bool IsInitialize() const = 0;
  // Enables or disables an item of this object's dialog.
  bool prvEnable(int itemId, bool enable);

 protected:
  HWND mc_dialog = nullptr;
};

class NDLGBASE2 : public NDLGBASE {
 public:
  bool IsInitialize() const override;
  // Binds the wrapper to a control; false for a null dialog.
  virtual bool Initialize(HWND dialog, int itemId);

  HWND GetItemHandle() const;
  bool Show(bool show);
  bool Enable(bool enable) { return prvEnable(mc_itemId, enable); }
  HWND GetDialog() const { return mc_dialog; }
  int GetItemId() const { return mc_itemId; }
  // One word for the owner's use (the input-configuration dialog keeps a binding code in it).
  int32_t GetUserWord() const { return mc_userWord; }
  void SetUserWord(int32_t word) { mc_userWord = word; }

 protected:
  // The control's window, or null after reporting that the wrapper is not bound.
  HWND prvItem(const char* where) const;

  int32_t mc_userWord = 0;
  int mc_itemId = -1;
};

class NDLGBASE3 : public NDLGBASE2 {
 public:
  // The control's text; nothing for a null text.
  virtual bool SetText(const char* text);
};

class NDLGSTATIC : public NDLGBASE3 {};
class NDLGBUTTON : public NDLGBASE3 {};

class NDLGCHECK : public NDLGBASE3 {
 public:
  bool SetCheck(bool check);
  bool IsChecked() const;
};
