/*
 * Builds the system report as one string, section by section, from data the caller has already
 * gathered. Each line goes through Append, which formats it and adds it to the end, so the order
 * of the calls is the order of the text. Lines end in "\r\n" because an edit control shows them.
 * The graphics section depends on whether dx carries graphics data, and within it on which DirectX
 * objects could be created.
 */
#include "QvReport.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Appends one formatted piece, as the report's edit control receives them (1024 bytes at most).
void Append(std::string& out, const char* format, ...) {
  // The limit holds for one piece, not for the whole report: vsnprintf keeps 1023 bytes and the
  // terminator, so an overlong value also loses the line end after it.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  out += text;
}

// Returns string literals, so the pointer stays valid; a mode other than 0, 1 or 2 reads as
// unknown.
const char* BootModeText(int mode) {
  switch (mode) {
    case 0: return "通常";
    case 1: return "Safe モード";
    case 2: return "ネットワークを使った Safe モード";
    default: return "不明";
  }
}

// The full-width capital of a drive letter: "Ａ" (0x82 0x60 in Shift-JIS) advanced by the letter.
std::string FullWidthLetter(char letter) {
  // Setting bit 0x20 makes a capital small, so both cases give the same result. For 'C', 0x43
  // becomes 0x63, 2 past 'a', and the bytes are 0x82 0x62. Only the letters A to Z are meaningful
  // input.
  const char lower = static_cast<char>(letter | 0x20);
  return std::string{static_cast<char>(0x82), static_cast<char>(0x60 + (lower - 'a'))};
}
}  // namespace

std::string BuildReportText(const std::string& dateTime, const NW32SystemInfo& w, const QvFileVersions& host,
                            const NdxSIStateInfoType& dx) {
  std::string r;
  Append(r, "[ %s ]\r\n\r\n", dateTime.c_str());

  Append(r, "【プラットフォーム】\r\n\r\n");
  Append(r, "　ＯＳ\t\t: %s\r\n", w.osText.c_str());
  Append(r, "　ブートモード\t: %s\r\n", BootModeText(w.bootMode));
  Append(r, "\r\n\r\n【デスクトップ】\r\n\r\n");
  Append(r, "　画面サイズ\t: %d x %d\r\n", w.screenWidth, w.screenHeight);
  Append(r, "　ワークエリア\t: ( %d, %d ) - ( %d, %d )\r\n", static_cast<int>(w.workArea.left),
         static_cast<int>(w.workArea.top), static_cast<int>(w.workArea.right), static_cast<int>(w.workArea.bottom));
  Append(r, "\r\n\r\n【システム】\r\n\r\n");
  Append(r, "　物理メモリ\t: %s\r\n", MemoryText(w.totalPhysical, w.freePhysical).c_str());
  Append(r, "　マウスボタン数\t: %d\r\n", w.mouseButtons);
  Append(r, "\r\n\r\n【ＣＰＵ】\r\n\r\n");
  Append(r, "　クロックスピード\t: %s\r\n", ClockText(w.cpuMhz).c_str());
  Append(r, "　ベンダー\t\t: %s\r\n", w.cpuVendor.c_str());
  Append(r, "　タイプ\t\t: %d\r\n", w.cpuType);
  Append(r, "　ファミリ\t\t: %d\r\n", w.cpuFamily);
  Append(r, "　モデル\t\t: %d\r\n", w.cpuModel);
  Append(r, "　ステッピング\t: %d\r\n", w.cpuStepping);
  Append(r, "\r\n\r\n【ドライブ】\r\n\r\n");
  for (const NW32SystemInfo::Drive& d : w.drives) {
    Append(r, "　%s\t\t: %s\r\n", FullWidthLetter(d.root[0]).c_str(), d.type.c_str());
  }
  Append(r, "\r\n\r\n【ディスプレイデバイス】\r\n\r\n");
  Append(r, "　デバイス名\t: %s\r\n", w.displayName.c_str());
  Append(r, "　デバイスファイル\t: %s\r\n", w.displayFile.c_str());
  Append(r, "　バージョン\t: %s\r\n", w.displayVersion.c_str());
  Append(r, "\r\n\r\n");

  Append(r, "【QvSystem】\r\n\r\n");
  // Names and versions are passed as arguments, never as the format, so a percent sign in them is
  // copied as it is.
  for (const auto& file : host) Append(r, "　%s\t: %s\r\n", file.first.c_str(), file.second.c_str());
  Append(r, "\r\n\r\n");

  Append(r, "【ＤｉｒｅｃｔＸ】\r\n\r\n");
  Append(r, "　バージョン\t: %s\r\n", dx.versionText.c_str());
  Append(r, "\r\n\r\n");
  // Without graphics data the whole section is left out, heading included.
  if (const NdxSIGraphicsType* g = dx.graphics.get()) {
    Append(r, "【ＤｉｒｅｃｔＧｒａｐｈｉｃｓ】\r\n\r\n");
    if (g->directDrawCreated) {
      Append(r, "　─── Succeeded Create Direct Draw 7\r\n");
      Append(r, "　　Video Mem\t: %s\r\n", MemoryText(g->totalVideo, g->freeVideo).c_str());
      Append(r, "　　L Video Mem\t: %s\r\n", MemoryText(g->totalLocalVideo, g->freeLocalVideo).c_str());
      Append(r, "　　NL Video Mem\t: %s\r\n", MemoryText(g->totalNonLocalVideo, g->freeNonLocalVideo).c_str());
    } else {
      Append(r, "　─── Failed Create Direct Draw 7\r\n");
    }
    Append(r, "\r\n");
    // Tested apart from DirectDraw, so one can be reported as failed and the other as succeeded.
    if (g->direct3DCreated) {
      Append(r, "　─── Succeeded Create Direct 3D 9\r\n");
      Append(r, "　　Texure Stages\t: %d\r\n", static_cast<int>(g->caps.MaxTextureBlendStages));
      Append(r, "　　Max Texure Size\t: %d x %d\r\n", static_cast<int>(g->caps.MaxTextureWidth),
             static_cast<int>(g->caps.MaxTextureHeight));
    } else {
      Append(r, "　─── Failed Create Direct 3D 9\r\n");
    }
    Append(r, "\r\n\r\n");
  }
  return r;
}
