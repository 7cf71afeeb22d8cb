/*
 * Builds a throwaway installation of the host program on disk, runs it as a separate process and
 * inspects its windows through Win32 messages and screen copies. A test fills a HostInstall,
 * passes the folder that Prepare returns to HostProcess::Start, and then finds windows by process
 * id. The window handles go to free functions that read text, list items or pixels, or post input.
 * PROCESS_INFORMATION in HostProcess is the state shared by starting, waiting, searching and
 * cleaning up, so Start has to succeed before the waits can find anything.
 */
#include "HostRun.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "DialogWatcher.h"

std::string TestDir() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  return dir.substr(0, dir.find_last_of('/') + 1);
}

namespace {
// Empties the folder depth first, because RemoveDirectoryA deletes only empty directories. The
// path must end in "/", since names and the "*" pattern are appended directly. A folder that does
// not exist is simply passed over.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Without this skip the recursion would enter the folder itself and its parent. In a
      // do-while loop, continue still runs FindNextFileA.
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(folder + name + "/");
      } else {
        DeleteFileA((folder + name).c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// Creates the folder in front of each slash, starting at index 3 to pass the "C:/" root.
// "C:/a/b/x.dll" creates C:/a and C:/a/b but leaves x.dll alone, so file paths work as well as
// folders with a trailing slash. CreateDirectoryA failing on an existing folder does no harm.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 3); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  }
}
}  // namespace

std::string HostInstall::Prepare(const char* name) const {
  const std::string folder = TestDir() + "hostruns/" + name + "/";
  RemoveTree(folder);
  MakeFolders(folder);
  const std::string dist = QV_DIST_DIR "/";
  CopyFileA((dist + "QvSystem.exe").c_str(), (folder + "QvSystem.exe").c_str(), FALSE);
  if (withLogo) CopyFileA((dist + "QvLogo.dll").c_str(), (folder + "QvLogo.dll").c_str(), FALSE);
  if (withRes) CopyFileA((dist + "QvRes.dll").c_str(), (folder + "QvRes.dll").c_str(), FALSE);
  // Runs after the standard copies and overwrites, so an entry can replace one of them. Both
  // prefixes are five characters long, hence substr(5); a source with neither is taken relative to
  // TestDir().
  for (const auto& file : files) {
    const std::string target = folder + file.first;
    MakeFolders(target);
    if (file.second.rfind("text:", 0) == 0) {
      std::ofstream(target, std::ios::binary) << file.second.substr(5);
    } else if (file.second.rfind("dist:", 0) == 0) {
      CopyFileA((dist + file.second.substr(5)).c_str(), target.c_str(), FALSE);
    } else {
      CopyFileA((TestDir() + file.second).c_str(), target.c_str(), FALSE);
    }
  }
  return folder;
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// "\r\n" intact for comparisons.
std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HostProcess::~HostProcess() {
  if (!mc_info.hProcess) return;
  // A zero wait only asks whether the host is still running. TerminateProcess returns before the
  // process is gone, so the second wait gives it up to five seconds to end.
  if (WaitForSingleObject(mc_info.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(mc_info.hProcess, 99);
    WaitForSingleObject(mc_info.hProcess, 5000);
  }
  CloseHandle(mc_info.hProcess);
  CloseHandle(mc_info.hThread);
}

bool HostProcess::Start(const std::string& folder, const char* currentDirectory) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  // The quotes keep a path with spaces together as one program name.
  std::string command = "\"" + folder + "QvSystem.exe\"";
  return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        currentDirectory ? currentDirectory : folder.c_str(), &startup, &mc_info) != FALSE;
}

int HostProcess::WaitExit(DWORD timeoutMs) {
  // A process that was not started also gives -2. The handle stays open, so a later call can wait
  // again.
  if (!mc_info.hProcess || WaitForSingleObject(mc_info.hProcess, timeoutMs) != WAIT_OBJECT_0) return -2;
  DWORD code = 0;
  GetExitCodeProcess(mc_info.hProcess, &code);
  return static_cast<int>(code);
}

namespace {
struct WindowSearch {
  DWORD processId;
  const std::function<bool(HWND)>* match;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // The caller's match runs last, so it sees only visible windows of the wanted process. Returning
  // TRUE continues the enumeration; FALSE below stops it at the first hit.
  if (pid != search->processId || !IsWindowVisible(hwnd) || !(*search->match)(hwnd)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
  auto* text = reinterpret_cast<std::string*>(param);
  const std::string piece = Text(child);
  if (ClassOf(child) == "Static" && !piece.empty()) *text += (text->empty() ? "" : "\n") + piece;
  return TRUE;
}
}  // namespace

HWND HostProcess::WaitWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs) const {
  WindowSearch search{mc_info.dwProcessId, &match, nullptr};
  // Each poll enumerates afresh, so windows opened after the call are found too.
  WaitUntil([&] {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, timeoutMs);
  return search.found;
}

HWND HostProcess::WaitDialog(const std::string& captionPrefix, DWORD timeoutMs) const {
  HWND dialog = WaitWindow([&](HWND hwnd) {
    // "#32770" is the system's window class for dialogs and message boxes. An empty prefix accepts
    // any caption.
    return ClassOf(hwnd) == "#32770" && Text(hwnd).rfind(captionPrefix, 0) == 0;
  }, timeoutMs);
  if (dialog) WaitForMessageLoop(dialog, timeoutMs);
  return dialog;
}

// Sends the messages itself because GetWindowText does not read controls of another process. Each
// message may take five seconds, and a failed length query gives an empty string. The extra
// character holds the terminator, which the final resize to the copied count removes.
std::string Text(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return std::string();
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000,
                      &copied);
  text.resize(copied);
  return text;
}

std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

std::string ClassOf(HWND window) {
  char name[128] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

std::string StaticTexts(HWND dialog) {
  std::string text;
  EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&text));
  return text;
}

std::vector<std::string> ListItems(HWND list) {
  // Asked in UTF-16: Wine hands the ANSI form of LB_GETTEXT to another process as wide characters.
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    // A negative length, such as LB_ERR, is treated as 0, leaving room for the terminator.
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&wide[0]));
    char text[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof(text), nullptr, nullptr);
    items.push_back(text);
  }
  return items;
}

namespace {
// The screen's pixels in the rectangle as a 24-bit bottom-up bitmap file; empty when it is empty.
std::vector<uint8_t> ScreenBitmap(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch drawing calls, so the copy has to be flushed before the bits are read directly.
  GdiFlush();
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
  // so two rows make 32.
  const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + size;
  std::vector<uint8_t> bytes;
  if (bits) {
    bytes.resize(file.bfSize);
    memcpy(bytes.data(), &file, sizeof(file));
    memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    memcpy(bytes.data() + file.bfOffBits, bits, size);
  }
  // The bitmap must leave the memory DC before it can be deleted, and its bits are valid only
  // until then.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  return bytes;
}

bool WriteBitmap(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // An empty picture reports failure, although the file has been created.
  return !bytes.empty() && out.good();
}
}  // namespace

bool SaveScreenshot(const std::string& path, HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return WriteBitmap(path, ScreenBitmap(rect));
}

std::vector<uint8_t> ClientBitmap(HWND window) {
  RECT rect;
  if (!GetClientRect(window, &rect)) return {};
  // The client rectangle starts at 0,0; mapping its two corners to a null window turns them into
  // the screen coordinates ScreenBitmap expects.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return ScreenBitmap(rect);
}

// The condition is checked before the clock, so it runs at least once even with a zero timeout.
// Unsigned subtraction survives a tick counter wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(20);
  }
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Command(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
