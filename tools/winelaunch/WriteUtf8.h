#pragma once
// Text written to a standard handle as UTF-8, whatever the process's code page, so that what the launcher and
// the programs it is tested with say reaches a UTF-8 log as it was.
#include <windows.h>

#include <string>

inline void WriteUtf8(DWORD standardHandle, const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string bytes(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &bytes[0], size, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(standardHandle), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}
