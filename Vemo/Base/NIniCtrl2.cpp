#include "Base/NIniCtrl2.h"

#include <windows.h>

void NIniCtrl2::prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                               uint32_t size, const char* path) {
  GetPrivateProfileStringA(section, key, defaultText, buffer, size, path);
}

bool NIniCtrl2::prvWriteProfile(const char* section, const char* key, const char* value, const char* path) {
  return WritePrivateProfileStringA(section, key, value, path) != 0;
}
