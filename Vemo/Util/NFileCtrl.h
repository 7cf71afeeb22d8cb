#pragma once
// A file found by folder + name (slashes turned into backslashes) and its length; NFileDllCtrl also loads
// it as a library on first use.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

class NFileCtrl {
 public:
  NFileCtrl() = default;
  NFileCtrl(const NFileCtrl&) = delete;
  NFileCtrl& operator=(const NFileCtrl&) = delete;
  virtual ~NFileCtrl();

  // Finds the file and reads its length. An object is initialised once: a second call fails, also after
  // a first one that failed to find or open the file.
  virtual bool Initialize(const char* folder, const char* file);

  const std::string& Path() const { return mc_path; }
  uint32_t Size() const { return mc_size; }

 protected:
  FILE* mc_file = nullptr;
  std::string mc_path;
  uint32_t mc_size = UINT32_MAX;
};

class NFileDllCtrl : public NFileCtrl {
 public:
  ~NFileDllCtrl() override;

  bool Initialize(const char* folder, const char* file) override;
  // True when the library is loaded, loading it now when needed.
  bool Load();
  // The export; null for a null name or when the library cannot be loaded (loading is tried again on
  // every call).
  FARPROC GetProcAddress(const char* name);

 private:
  HMODULE mc_module = nullptr;
};
