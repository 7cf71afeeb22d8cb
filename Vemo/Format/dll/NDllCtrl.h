#pragma once
#include <windows.h>

#include <string>

// One loaded library: loads it by folder + file name, reads its ProductVersion, binds exports by name.
class NDllCtrl {
 public:
  NDllCtrl() = default;
  NDllCtrl(const NDllCtrl&) = delete;
  NDllCtrl& operator=(const NDllCtrl&) = delete;
  virtual ~NDllCtrl();

  bool Initialize(const char* folder, const char* file);
  void Release();
  FARPROC GetProcAddress(const char* name) const;
  // The export as a pointer of its real function type; null when it is missing.
  template <class Fn>
  Fn GetProc(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(name)));
  }

  HMODULE Module() const { return mc_module; }
  const std::string& Path() const { return mc_path; }
  const std::string& ProductVersion() const { return mc_productVersion; }

 private:
  void prvProductVersion();

  std::string mc_path;
  std::string mc_productVersion;
  HMODULE mc_module = nullptr;
};

// A text value ("ProductName", "FileVersion", ...) of a file's version block, in its first language;
// empty when the file has no version block or no such value.
std::string ReadVersionString(const char* path, const char* name);
