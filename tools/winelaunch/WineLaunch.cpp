// wine_launch.exe UNIX-PATH [ARG ...]: runs one Windows program under Wine, in its own folder, with these
// arguments and the launcher's standard handles, waits for it and exits with the exit code Windows records
// for it. tools/wine-run starts every program through it: Wine SIGKILLs a process whose Unix side is still
// unloading half a second after its last thread ended, which would turn the program's own exit code into a
// kill, while this small process ends at once. When the launch itself fails it says which step failed and
// with what error, and exits with kLaunchFailed.
// The program's Unix process stays in the launcher's process group, which tools/wine-run's time limit ends
// as a whole.
#include <windows.h>

#include <string>

#include "WriteUtf8.h"

namespace {
// The exit code of a launch that failed; no test program or crash status ends with it.
constexpr UINT kLaunchFailed = 126;

// Says which step failed, with the thread's last error in numbers and in English, and gives up.
[[noreturn]] void Fail(const wchar_t* step, const std::wstring& what) {
  const DWORD error = GetLastError();
  wchar_t* message = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&message), 0,
                 nullptr);
  std::wstring text = message ? message : L"no text";
  LocalFree(message);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  WriteUtf8(STD_ERROR_HANDLE, std::wstring(L"wine_launch: ") + step + L" failed for " + what + L": error " +
                                  std::to_wstring(error) + L" (" + text + L")\n");
  ExitProcess(kLaunchFailed);
}

// The program's path as Windows names it: Wine's Unix namespace opened and asked for its DOS name.
std::wstring DosPath(const wchar_t* unixPath) {
  const std::wstring unixName = std::wstring(L"\\\\?\\unix") + unixPath;
  const HANDLE file = CreateFileW(unixName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail(L"opening the program", unixPath);
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, &path[0], DWORD(path.size()), VOLUME_NAME_DOS);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, &path[0], DWORD(path.size()), VOLUME_NAME_DOS);
  }
  if (length == 0 || length >= path.size()) Fail(L"naming the program for Windows", unixPath);
  CloseHandle(file);
  path.resize(length);
  // "\\?\C:\..." to "C:\...".
  if (path.compare(0, 4, L"\\\\?\\") == 0 && path.size() > 6 && path[5] == L':') path.erase(0, 4);
  return path;
}

// One argument as the C runtime's parser reads it back: quoted when it holds a blank or a quote, with the
// backslashes before a quote doubled.
void AppendArgument(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    WriteUtf8(STD_ERROR_HANDLE, L"usage: wine_launch.exe UNIX-PATH [ARG ...]\n");
    return int(kLaunchFailed);
  }
  const std::wstring program = DosPath(argv[1]);
  std::wstring line;
  AppendArgument(line, program);
  for (int i = 2; i < argc; ++i) {
    line += L' ';
    AppendArgument(line, argv[i]);
  }
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);

  // Only the standard handles are passed on: nothing else the launcher holds is inheritable. Its windows
  // show normally.
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                      &process))
    Fail(L"CreateProcessW", program);
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0) Fail(L"WaitForSingleObject", program);
  DWORD code = 0;
  if (!GetExitCodeProcess(process.hProcess, &code)) Fail(L"GetExitCodeProcess", program);
  ExitProcess(code);
}
