/*
 * A background thread scans the process's top-level windows, turns each visible dialog it has not
 * met into a SeenDialog and posts the command that the answer function picks. It runs from the
 * constructor until the destructor sets mc_stop and joins it. Callers on other threads read the
 * results through Seen and WaitFor, so mc_seen is shared under mc_lock, while mc_handled belongs
 * to the watcher thread alone.
 */
#include "DialogWatcher.h"

#include <algorithm>

namespace {
std::string WindowText(HWND hwnd) {
  char text[1024] = "";
  GetWindowTextA(hwnd, text, sizeof(text));
  return text;
}

std::string ClassName(HWND hwnd) {
  char name[128] = "";
  GetClassNameA(hwnd, name, sizeof(name));
  return name;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
  auto* dialog = reinterpret_cast<SeenDialog*>(param);
  dialog->controls.push_back({ClassName(child), WindowText(child), GetDlgCtrlID(child)});
  return TRUE;
}

BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // Windows gives its dialogs and message boxes the class #32770; the process id keeps other
  // programs' dialogs out.
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && ClassName(hwnd) == "#32770") {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  }
  return TRUE;
}

// A Yes/No box has neither OK nor Cancel, so it gets its first button.
int DefaultAnswer(const SeenDialog& dialog) {
  if (dialog.HasButton(IDOK)) return IDOK;
  if (dialog.HasButton(IDCANCEL)) return IDCANCEL;
  for (const SeenControl& c : dialog.controls) {
    if (c.className == "Button") return c.id;
  }
  return IDCANCEL;
}
}  // namespace

bool WaitForMessageLoop(HWND window, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

std::string SeenDialog::Text() const {
  std::string text;
  for (const SeenControl& c : controls) {
    if (c.className != "Static" || c.text.empty()) continue;
    if (!text.empty()) text += "\n";
    text += c.text;
  }
  return text;
}

bool SeenDialog::HasButton(int id) const {
  return std::any_of(controls.begin(), controls.end(),
                     [id](const SeenControl& c) { return c.className == "Button" && c.id == id; });
}

DialogWatcher::DialogWatcher(std::function<int(const SeenDialog&)> answer)
    : mc_answer(answer ? std::move(answer) : DefaultAnswer), mc_thread([this] { prvLoop(); }) {}

DialogWatcher::~DialogWatcher() {
  mc_stop = true;
  mc_thread.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() {
  std::lock_guard<std::mutex> guard(mc_lock);
  return mc_seen;
}

bool DialogWatcher::WaitFor(size_t count, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps to 0.
  while (GetTickCount() - start < timeoutMs) {
    {
      std::lock_guard<std::mutex> guard(mc_lock);
      if (mc_seen.size() >= count) return true;
    }
    Sleep(10);
  }
  return false;
}

void DialogWatcher::prvLoop() {
  while (!mc_stop) {
    std::vector<HWND> dialogs;
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND hwnd : dialogs) {
      // A dialog left open, or slow to close, is met again on later scans and must not be answered
      // twice.
      if (std::find(mc_handled.begin(), mc_handled.end(), hwnd) != mc_handled.end()) continue;
      WaitForMessageLoop(hwnd, 5000);
      SeenDialog dialog;
      dialog.caption = WindowText(hwnd);
      dialog.owner = GetWindow(hwnd, GW_OWNER);
      dialog.thread = GetWindowThreadProcessId(hwnd, nullptr);
      EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&dialog));
      const int command = mc_answer(dialog);
      mc_handled.push_back(hwnd);
      {
        // Recorded before the command is posted, so a dialog closed by it is already in Seen. The
        // answer function has run by now, outside the lock.
        std::lock_guard<std::mutex> guard(mc_lock);
        mc_seen.push_back(dialog);
      }
      if (command != 0) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    }
    Sleep(20);
  }
}
