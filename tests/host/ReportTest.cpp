// The system-information report: its texts and sections, and the probes on this machine.
#include <gtest/gtest.h>

#include <string>

#include "NW32SYSTEM.h"
#include "NdxStateInfo.h"
#include "QvReport.h"

TEST(SystemReport, ClockKeepsEveryBitOfTheCounter) {
  struct Case {
    uint64_t ticks;
    const char* text;
  } cases[] = {
      {2993050000ull, "2993.05 MHz"},
      // Above 2^32 ticks per second: cut to 32 bits this would read 705.03 MHz.
      {5000000000ull, "5000.00 MHz"},
      {0, "0.00 MHz"},
  };
  // Chains both functions, so the conversion and the two-decimal format are checked together:
  // 2993050000 ticks over a million is 2993.05.
  for (const Case& c : cases) EXPECT_EQ(ClockText(ClockMhz(c.ticks)), c.text) << c.ticks;
}

TEST(SystemReport, MemoryAndVersionTexts) {
  EXPECT_EQ(MemoryText(512u << 20, 256u << 20), "512.00 MB ( free 256.00 MB )");
  // The sizes are bytes and a megabyte is 2^20 of them: 3145728 + 524288 = 3670016 bytes, which is
  // 3.5 MB.
  EXPECT_EQ(MemoryText((3u << 20) + (1u << 19), 0), "3.50 MB ( free 0.00 MB )");
  EXPECT_EQ(DirectXVersionText(9, 0, 'c'), "9.0c");
  // The revision letter is expected in lower case whichever way it arrives, and a zero letter adds
  // nothing after the minor number.
  EXPECT_EQ(DirectXVersionText(9, 0, 'C'), "9.0c");
  EXPECT_EQ(DirectXVersionText(8, 1, 0), "8.1");
}

TEST(SystemReport, OsNames) {
  struct Case {
    DWORD platform, major, minor;
    const char* name;
  } cases[] = {
      {0, 3, 1, "Windows 3.1"},
      {1, 4, 0, "Windows 95"},
      {1, 4, 10, "Windows 98"},
      {1, 4, 90, "Windows Me"},
      {1, 3, 0, "Unknown OS"},
      {2, 4, 0, "Windows NT 4.0"},
      {2, 5, 0, "Windows 2000"},
      {2, 5, 1, "Windows XP"},
      {2, 5, 2, "Windows Server 2003 or XP 64-bit Edition"},
      {2, 10, 0, "Unknown OS"},
  };
  // An unrecognised version changes only the name; version, build and service pack must still
  // follow. The row {2, 5, 1} expects "Windows XP Version 5.1 Build 2600 Service Pack 2".
  for (const Case& c : cases) {
    const std::string text = DescribeOs(c.platform, c.major, c.minor, 2600, "Service Pack 2");
    EXPECT_EQ(text, std::string(c.name) + " Version " + std::to_string(c.major) + "." + std::to_string(c.minor) +
                        " Build 2600 Service Pack 2");
  }
}

TEST(SystemReport, SectionsInOrderWithFailedLinesWhereDirectXIsMissing) {
  NW32SystemInfo windows;
  windows.drives = {{"c:/", "ハードディスクドライブ"}, {"z:/", "リモートドライブ"}};
  windows.cpuMhz = ClockMhz(2993050000ull);
  NdxSIStateInfoType directX;
  // Only the Direct3D 9 part is filled in. The fields left at their defaults must produce the
  // "UnKnown" version and the failed DirectDraw line, while the caps set here supply the texture
  // lines.
  directX.graphics.reset(new NdxSIGraphicsType);
  directX.graphics->direct3DCreated = true;
  directX.graphics->caps.MaxTextureBlendStages = 8;
  directX.graphics->caps.MaxTextureWidth = 4096;
  directX.graphics->caps.MaxTextureHeight = 2048;
  const std::string report =
      BuildReportText("2026/12/14 18:00:00", windows, {{"QvSystem.exe", "1.0.0"}, {"QvLogo.dll", ""}}, directX);

  // Finding the text at position 0 pins the heading to the very start of the report.
  EXPECT_EQ(report.rfind("[ 2026/12/14 18:00:00 ]\r\n\r\n【プラットフォーム】\r\n\r\n", 0), 0u);
  size_t at = 0;
  for (const char* piece : {"【デスクトップ】", "【システム】", "【ＣＰＵ】", "　クロックスピード\t: 2993.05 MHz\r\n",
                            "【ドライブ】", "　Ｃ\t\t: ハードディスクドライブ\r\n", "　Ｚ\t\t: リモートドライブ\r\n",
                            "【ディスプレイデバイス】", "【QvSystem】\r\n\r\n　QvSystem.exe\t: 1.0.0\r\n",
                            "　QvLogo.dll\t: \r\n", "【ＤｉｒｅｃｔＸ】\r\n\r\n　バージョン\t: UnKnown\r\n",
                            "【ＤｉｒｅｃｔＧｒａｐｈｉｃｓ】", "　─── Failed Create Direct Draw 7\r\n",
                            "　─── Succeeded Create Direct 3D 9\r\n", "　　Texure Stages\t: 8\r\n",
                            "　　Max Texure Size\t: 4096 x 2048\r\n"}) {
    // Each search starts where the previous piece was found, so a piece that appears only earlier
    // in the report fails. This checks the order as well as the presence of the sections.
    const size_t found = report.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
}

TEST(SystemReport, ProbesAnswerOnThisMachine) {
  NW32SYSTEM windows;
  // Probe has to fail until Initialize has created the record it fills, so this call must stay
  // ahead of Initialize.
  EXPECT_FALSE(windows.Probe(true, false));  // no record yet
  ASSERT_TRUE(windows.Initialize());
  ASSERT_TRUE(windows.Probe(true, false));
  const NW32SystemInfo& info = *windows.Info();
  EXPECT_GT(info.screenWidth, 0);
  EXPECT_GT(info.totalPhysical, 0u);
  ASSERT_FALSE(info.drives.empty());
  // Each letter once, in alphabetical order.
  for (size_t i = 1; i < info.drives.size(); ++i) EXPECT_LT(info.drives[i - 1].root, info.drives[i].root);

  NdxStateInfo directX;
  ASSERT_TRUE(directX.Initialize());
  ASSERT_TRUE(directX.Probe());
  EXPECT_FALSE(directX.Info()->versionText.empty());
  // This has to be an ASSERT, because the next check dereferences the pointer.
  ASSERT_NE(directX.Info()->graphics, nullptr);
  // Mesa's software rasteriser serves Direct3D 9 on the bench.
  EXPECT_TRUE(directX.Info()->graphics->direct3DCreated);
}
