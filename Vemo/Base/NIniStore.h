#pragma once
#include <cstdint>
#include <map>
#include <string>

// The in-memory side of an ini store: registered sections and keys with their value texts, bound to one
// file path. Names compare as raw unsigned bytes (std::string's ordering), case-sensitively, which fixes
// the order in which Save writes. Reading and writing the file is left to the two profile hooks, so the
// Windows class stays a thin layer over the profile functions.
class NIniStore {
 public:
  // Size of the buffer a value is read into; a longer value in the file is cut to one byte less.
  static constexpr uint32_t kValueBufferSize = 1024;

  NIniStore() {}
  virtual ~NIniStore() { Clear(); }
  NIniStore(const NIniStore&) = delete;
  NIniStore& operator=(const NIniStore&) = delete;

  // Clears the store, then binds it to dir + file (joined as they are; dir may be null). False for a null
  // file, leaving the store empty and unbound. The file itself is not touched.
  bool Open(const char* dir, const char* file);
  void Clear();
  // Registers a key with the file's value, or the default when the file or key is missing. False when
  // unbound, for a null argument, or when the key is registered already (its value then stays).
  bool AddString(const char* section, const char* key, const char* defaultText);
  bool AddInt(const char* section, const char* key, int defaultValue);
  bool GetString(std::string& out, const char* section, const char* key) const;
  // The value's leading decimal integer as atoi reads it (0 when there are no digits).
  bool GetInt(int& out, const char* section, const char* key) const;
  // Changes a registered key; never registers one.
  bool SetString(const char* section, const char* key, const char* value);
  bool SetInt(const char* section, const char* key, int value);
  // Writes every value, sections and keys in ascending order; stops and fails at the first failed write.
  bool Save();

  const std::string& GetPath() const { return mc_path; }

 private:
  // Fills buffer (size bytes, zeroed, null-terminated) with the file's value or defaultText.
  virtual void prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                              uint32_t size, const char* path) = 0;
  virtual bool prvWriteProfile(const char* section, const char* key, const char* value, const char* path) = 0;

  std::map<std::string, std::map<std::string, std::string>> mc_sections;
  std::string mc_path;
};
