#pragma once
#include <memory>
#include <string>

#include "Format/dll/NDllCtrl.h"
#include "Windows/NWindowFM.h"
#include "QvGameExports.h"

// Host resources the game window uses.
enum : int {
  IDI_QVSYSTEM_GAME = 116,  // the host's icon for game windows without one of their own
  IDA_QVGAME = 117,         // accelerators: F1 -> change device, Alt+Q -> close
  IDM_CHANGE_DEVICE = 40001,
  IDM_CLOSE_GAME = 40002,
};

// The window in which a game module runs: loads the module, binds its exports, refuses a second run of the
// same game unless the module allows it, and drives the module through the frame clock.
class QvGame : public NWindowFM {
 public:
  QvGame(HINSTANCE instance, const char* productName, const char* title, const char* className,
         unsigned displayMode, unsigned asyncRender, bool useQpc, bool allowMultiple, bool execInBackground,
         bool stopScreenSaver);
  ~QvGame() override;

  bool Initialize(const char* modulePath, unsigned fps, unsigned skipLimit, bool showInfo);
  void Cleanup();

  void PreRegisterClass(WNDCLASSEXA& wc) override;
  LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  DWORD Style() override;
  int AccelId() override;
  void OnActivate(bool active, bool byClick) override;
  bool Begin() override;
  void OnDestroy() override;
  bool FrameMove(double time) override;
  bool Render() override;
  void OnSecond() override;

 private:
  bool prvBindExports();
  void prvOnCommand(WORD id);

  std::unique_ptr<NDllCtrl> mc_library;
  std::string mc_savedDirectory;
  std::string mc_productName;
  std::string mc_modulePath;
  HANDLE mc_runMutex = nullptr;
  HICON mc_hostIcon = nullptr;
  bool mc_showInfo = false;
  bool mc_stopScreenSaver;
};
