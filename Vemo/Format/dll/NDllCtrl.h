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
// The same with the answer whether the value was there; out is emptied on failure. Values are cut at
// 2047 characters.
bool ReadVersionValue(std::string* out, const char* path, const char* name);

// The version keys by index: 0 CompanyName, 1 FileDescription, 2 LegalCopyright, 3 Comments,
// 4 ProductName, 5 InternalName, 6 OriginalFilename, 7 FileVersion, 8 ProductVersion, 9 LegalTrademarks,
// 10 PrivateBuild, 11 SpecialBuild. Null for any other index.
const char* GetVersionKeyName(int key);
// The value of a version key of the file folder + file (joined as they are), of a loaded module, or of
// the module that made a window. False, with out empty, when the file, the block or the key is missing.
bool GetFileVersionString(std::string* out, const char* folder, const char* file, int key);
bool GetModuleVersionString(std::string* out, HMODULE module, int key);
bool GetWindowModuleVersionString(std::string* out, HWND window, int key);
