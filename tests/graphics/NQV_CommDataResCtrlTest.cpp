// The common-data library loader: loading by folder, images by index, unloading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DirectX/Graphics/NQV_CommDataResCtrl.h"

namespace {
std::string TestFolder(const char* sub) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  dir.erase(dir.find_last_of("\\/") + 1);
  return dir + sub;
}
}  // namespace

TEST(NQV_CommDataResCtrl, ImagesByIndexWhileLoaded) {
  NQV_CommDataResCtrl ctrl;
  EXPECT_EQ(ctrl.GetResource(0), nullptr);
  EXPECT_FALSE(ctrl.Load(TestFolder("no_such_folder/").c_str()));
  ASSERT_TRUE(ctrl.Load(TestFolder("commdata/").c_str()));
  uint32_t size = 0;
  const uint8_t* white = ctrl.GetResource(0, &size);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(white)), "white-image");
  EXPECT_GE(size, 12u);
  const uint8_t* last = ctrl.GetResource(8);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(last)), "last-wipe");
  EXPECT_EQ(ctrl.GetResource(1), nullptr);  // "FA000" is not in this library
  EXPECT_EQ(ctrl.GetResource(9), nullptr);
  EXPECT_EQ(ctrl.GetResource(-1), nullptr);

  // A second load lets go of the first module before it loads again.
  HMODULE first = GetModuleHandleA(TestFolder("commdata/QvGMCD.dll").c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ctrl.Load(TestFolder("commdata/").c_str()));
  ctrl.Release();
  EXPECT_EQ(GetModuleHandleA(TestFolder("commdata/QvGMCD.dll").c_str()), nullptr);
  EXPECT_EQ(ctrl.GetResource(0), nullptr);
}
