#pragma once
#include "Base/NIniStore.h"

// The ini store over one Windows profile file. Only registered keys are read, and Save writes only them:
// the profile functions leave every other line of the file as it is. A file far larger than any settings
// file (judged from its attributes) reads as missing, and Save leaves it alone and fails.
class NIniCtrl2 : public NIniStore {
 private:
  void prvReadProfile(const char* section, const char* key, const char* defaultText, char* buffer,
                      uint32_t size, const char* path) override;
  bool prvWriteProfile(const char* section, const char* key, const char* value, const char* path) override;
};
