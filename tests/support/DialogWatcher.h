#pragma once
// Finds the message boxes and dialogs that this process shows, reads them and dismisses them, so that
// nothing modal can hang a test.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Waits until the thread that shows window takes messages again: a dialog that does has finished
// initialising its controls. False after timeoutMs.
bool WaitForMessageLoop(HWND window, DWORD timeoutMs);

struct SeenControl {
  std::string className;
  std::string text;
  int id;
};

struct SeenDialog {
  std::string caption;
  std::vector<SeenControl> controls;
  HWND owner;
  DWORD thread;  // the thread that shows it
  // The texts of the static controls, joined by "\n" (a message box's message).
  std::string Text() const;
  bool HasButton(int id) const;
};

class DialogWatcher {
 public:
  // answer decides which command dismisses a dialog; 0 means "leave it open". By default: OK, else
  // Cancel, else the first button.
  explicit DialogWatcher(std::function<int(const SeenDialog&)> answer = nullptr);
  ~DialogWatcher();

  std::vector<SeenDialog> Seen();
  // Waits until at least count dialogs were seen; false after timeoutMs.
  bool WaitFor(size_t count, DWORD timeoutMs);

 private:
  void prvLoop();

  std::function<int(const SeenDialog&)> mc_answer;
  std::atomic<bool> mc_stop{false};
  std::mutex mc_lock;
  std::vector<SeenDialog> mc_seen;
  std::vector<HWND> mc_handled;
  std::thread mc_thread;
};
