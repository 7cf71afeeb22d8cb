// The empty dialog (no game module found) and the about dialog, both with the maker's web link.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include "Format/dll/NDllCtrl.h"
#include "QvDialogs.h"
#include "QvResLibrary.h"
#include "QvResource.h"
#include "QvSystem.h"
#include "Windows/NDCBITMAP.h"

namespace {

// Turns a static control into a link to the maker's web page: drawn underlined in orange, with the
// resource library's link cursor, opening the page on a click.
class QvDialogUrlBase {
 public:
  QvDialogUrlBase(HWND dialog, HINSTANCE instance) : mc_dialog(dialog), mc_instance(instance) {}
  // A virtual call from this destructor reaches only this class's Restore, so a derived class with
  // hooks of its own must undo them in its own destructor.
  virtual ~QvDialogUrlBase() { Restore(); }

  // Fails only when the link control is missing. A resource library that does not load merely
  // leaves the cursor null, and prvLinkMessage then uses the system hand.
  virtual bool Initialize(int linkId) {
    mc_link = GetDlgItem(mc_dialog, linkId);
    if (!mc_link) return false;
    char page[128] = "";
    LoadStringA(mc_instance, IDS_WEB_PAGE, page, sizeof(page));
    mc_page = page;
    SetWindowTextA(mc_link, page);
    // Kept loaded while the dialog is open: the link cursor is one of its resources.
    mc_resources.Initialize(nullptr, ResLibraryPath(mc_instance).c_str());
    mc_cursor = mc_resources.Module() ? LoadCursorA(mc_resources.Module(), "IDC_00") : nullptr;
    // Set before the control is subclassed, because stprvLinkProc finds its object only through
    // this pointer and messages may arrive at once.
    s_current = this;
    mc_linkProc = Subclass(mc_link, &stprvLinkProc);
    return true;
  }

  // May run more than once: the saved procedure is nulled after it is put back. The shared pointer
  // is cleared only if it still names this object, so another dialog's object is not cut off.
  virtual void Restore() {
    if (mc_link && mc_linkProc) SetWindowLongPtrA(mc_link, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mc_linkProc));
    mc_linkProc = nullptr;
    if (s_current == this) s_current = nullptr;
  }

 protected:
  // Returns the control's previous procedure, which the caller must keep both to pass messages on
  // and to restore it later.
  static WNDPROC Subclass(HWND control, WNDPROC proc) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
  }
  // The cursor and click behaviour shared by the link and the about dialog's banner.
  bool prvLinkMessage(HWND control, UINT msg) {
    // True means the message is finished and the callers return 0. Passing WM_SETCURSOR on would
    // let the default handling choose another cursor.
    if (msg == WM_SETCURSOR) {
      SetCursor(mc_cursor ? mc_cursor : LoadCursor(nullptr, IDC_HAND));
      return true;
    }
    if (msg == WM_LBUTTONDOWN) {
      ShellExecuteA(mc_dialog, "open", mc_page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    }
    return false;
  }

  // Window procedures get no object pointer, so the link and banner procedures share this one; it
  // serves one link dialog at a time.
  static QvDialogUrlBase* s_current;
  HWND mc_dialog;
  HINSTANCE mc_instance;
  HWND mc_link = nullptr;
  WNDPROC mc_linkProc = nullptr;
  NDllCtrl mc_resources;
  HCURSOR mc_cursor = nullptr;
  std::string mc_page;

 private:
  static LRESULT CALLBACK stprvLinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    QvDialogUrlBase* self = s_current;
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Replaces the static's own painting entirely. BeginPaint and EndPaint also validate the
    // update region; without them Windows would keep sending WM_PAINT.
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      NDcFontTextClass font;
      font.mc_faceName = "Times New Roman";
      font.mc_height = 14;
      font.mc_underline = true;
      font.mc_textColor = RGB(255, 128, 0);
      font.DrawText(dc, 0, 0, self->mc_page.c_str());
      EndPaint(hwnd, &ps);
      return 0;
    }
    if (self->prvLinkMessage(hwnd, msg)) return 0;
    // A procedure obtained from SetWindowLongPtrA may be a special handle rather than a plain
    // address, so it has to be called through CallWindowProcA.
    return CallWindowProcA(self->mc_linkProc, hwnd, msg, wParam, lParam);
  }
};

QvDialogUrlBase* QvDialogUrlBase::s_current = nullptr;

class QvDialogEmpty : public QvDialogUrlBase {
 public:
  using QvDialogUrlBase::QvDialogUrlBase;
};

class QvDialogAbout : public QvDialogUrlBase {
 public:
  using QvDialogUrlBase::QvDialogUrlBase;
  // Unhooks the banner while this part of the object still exists; the base destructor's second
  // Restore then finds nothing left to undo.
  ~QvDialogAbout() override { Restore(); }

  // The base part runs first because it loads the library from which the banner picture is taken.
  bool Initialize(int linkId) override {
    if (!QvDialogUrlBase::Initialize(linkId)) return false;
    mc_bannerControl = GetDlgItem(mc_dialog, IDC_BANNER);
    // Without its banner the about box still opens, with the picture left empty.
    if (mc_bannerControl && LoadNcmpPicture(mc_banner, mc_dialog, mc_resources.Module(), "NCMP_WPBANNER")) {
      // The control only uses the bitmap and does not take it over, so mc_banner is a member and
      // lives as long as the dialog's object.
      SendMessageA(mc_bannerControl, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mc_banner.Handle()));
    }
    // Hooked even when no picture was loaded, so the banner area still acts as a link.
    if (mc_bannerControl) mc_bannerProc = Subclass(mc_bannerControl, &stprvBannerProc);
    return true;
  }

  // The banner goes first: the base call clears s_current, after which stprvBannerProc could no
  // longer reach the saved procedure.
  void Restore() override {
    if (mc_bannerControl && mc_bannerProc) {
      SetWindowLongPtrA(mc_bannerControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mc_bannerProc));
    }
    mc_bannerProc = nullptr;
    QvDialogUrlBase::Restore();
  }

 private:
  static LRESULT CALLBACK stprvBannerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The cast holds because only QvDialogAbout installs this procedure, so the current object
    // must be of that class while the banner is hooked.
    auto* self = static_cast<QvDialogAbout*>(s_current);
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (self->prvLinkMessage(hwnd, msg)) return 0;
    return CallWindowProcA(self->mc_bannerProc, hwnd, msg, wParam, lParam);
  }

  NDCBITMAP mc_banner;
  HWND mc_bannerControl = nullptr;
  WNDPROC mc_bannerProc = nullptr;
};

// Runs one of the two link dialogs: its object lives from WM_INITDIALOG to the end of the dialog.
template <class Dialog>
INT_PTR LinkDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, Dialog*& object) {
  switch (msg) {
    case WM_INITDIALOG:
      PrepareDialog(dialog, true);
      // For WM_INITDIALOG lParam is the QvSystem object given to DialogBoxParamA; only its
      // instance handle is taken from it.
      if (!object) object = new Dialog(dialog, reinterpret_cast<QvSystem*>(lParam)->Instance());
      object->Initialize(IDC_LINK);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // Deleted before EndDialog, while the controls still exist, so that Restore can give them
        // back their own procedures.
        delete object;
        object = nullptr;
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

QvDialogEmpty* g_emptyDialog = nullptr;
QvDialogAbout* g_aboutDialog = nullptr;

}  // namespace

INT_PTR CALLBACK EmptyDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    // Only WM_INITDIALOG carries the QvSystem pointer, so it is stored with the window for the
    // info dialog opened later.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    LinkDialogProc(dialog, msg, wParam, lParam, g_emptyDialog);
    // SND_ASYNC returns at once, so the dialog does not wait for the sound to end.
    PlaySoundA("SystemExclamation", nullptr, SND_ALIAS | SND_ASYNC);
    SetFocus(dialog);
    return FALSE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) == IDC_EMPTY_INFO) {
    // Runs as a nested modal dialog owned by this one, which stays open underneath; its result is
    // not used.
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_INFO), dialog, InfoDialogProc,
                    GetWindowLongPtrA(dialog, DWLP_USER));
    return TRUE;
  }
  return LinkDialogProc(dialog, msg, wParam, lParam, g_emptyDialog);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  return LinkDialogProc(dialog, msg, wParam, lParam, g_aboutDialog);
}
