#include "StandIns.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "Banks.h"
#include "Canvas.h"
#include "Icons.h"
#include "ImageEncode.h"
#include "Pictures.h"
#include "Scenery.h"
#include "Scenes.h"
#include "StageLayout.h"

namespace {
namespace fs = std::filesystem;

// The launcher's edition codes; the icon of code C is the resource "IDI_ICON_" + C.
constexpr const char* kEditionCodes[] = {"E01", "E02", "E03", "E04", "E05", "E06", "E07",
                                         "E08", "E09", "E10", "E11", "E12", "E13", "E14"};

void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// An .ico (type 1) or .cur (type 2, with the hot spot) file of one 32-bit image with its AND mask.
std::vector<uint8_t> EncodeIconFile(const Canvas& c, uint16_t type, uint16_t hotX = 0, uint16_t hotY = 0) {
  const uint32_t w = c.Width(), h = c.Height();
  const uint32_t maskStride = ((w + 31) / 32) * 4;
  const uint32_t imageBytes = 40 + w * h * 4 + maskStride * h;
  std::vector<uint8_t> b;
  PutU16(b, 0);
  PutU16(b, type);
  PutU16(b, 1);
  b.push_back(uint8_t(w));
  b.push_back(uint8_t(h));
  b.push_back(0);  // no colour table
  b.push_back(0);
  PutU16(b, type == 1 ? 1 : hotX);   // planes, or the hot spot of a cursor
  PutU16(b, type == 1 ? 32 : hotY);  // bits per pixel, or the hot spot
  PutU32(b, imageBytes);
  PutU32(b, 22);
  // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
  PutU32(b, 40);
  PutU32(b, w);
  PutU32(b, h * 2);
  PutU16(b, 1);
  PutU16(b, 32);
  for (int i = 0; i < 6; ++i) PutU32(b, 0);
  for (uint32_t y = h; y-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) PutU32(b, c.At(x, y));  // BGRA in memory order
  }
  for (uint32_t y = h; y-- > 0;) {
    std::vector<uint8_t> row(maskStride, 0);
    for (uint32_t x = 0; x < w; ++x) {
      if ((c.At(x, y) >> 24) == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));  // transparent
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// A tileable wipe mask: grey level and alpha rise together from the pixels uncovered first (dark) to the
// pixels uncovered last (light). Each pattern sweeps the screen in its own way.
Canvas WipePattern(int pattern) {
  constexpr int kSide = 64;
  Canvas c(kSide, kSide);
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double u = (x + 0.5) / kSide, v = (y + 0.5) / kSide;
      const double du = u - 0.5, dv = v - 0.5;
      double level;
      switch (pattern) {
        case 0: level = u; break;                                             // left to right
        case 1: level = v; break;                                             // top to bottom
        case 2: level = std::sqrt(du * du + dv * dv) / std::sqrt(0.5); break;  // circles from the centre
        case 3: level = (u + v) / 2; break;                                   // diagonal
        case 4: level = std::fmod(v * 4, 1.0); break;                          // blinds
        case 5: level = kBayer[(y / 4) % 4][(x / 4) % 4] / 15.0; break;        // scattered blocks
        case 6: level = (std::atan2(dv, du) + 3.14159265358979) / (2 * 3.14159265358979); break;  // clock
        default: level = ((x / 16 + y / 16) % 2 != 0 ? 0.5 : 0.0) + u / 2; break;  // staggered columns
      }
      const uint32_t g = uint32_t(std::lround(std::fmin(1.0, std::fmax(0.0, level)) * 255));
      c.Set(x, y, g << 24 | g << 16 | g << 8 | g);
    }
  }
  return c;
}

// An edition's icon: a medal on two ribbon tails, its face in a colour of the edition's own with a white
// emblem (a star, a diamond, a heart or a ring, in turn).
Canvas EditionIcon(size_t edition) {
  Canvas c(32, 32);
  const uint32_t ribbon = 0xFFB03040u, face = TintFor(kEditionCodes[edition]);
  c.FillPolygon({{8, 16}, {14, 16}, {12, 31}, {9, 28}, {6, 31}}, ribbon);
  c.FillPolygon({{18, 16}, {24, 16}, {26, 31}, {23, 28}, {20, 31}}, ribbon);
  c.FillEllipse(16, 13, 12, 12, 0xFFE0B030u);
  c.FillEllipse(16, 13, 9, 9, face);
  const uint32_t white = 0xFFFFFFFFu;
  switch (edition % 4) {
    case 0:
      c.FillPolygon({{16, 5}, {18, 11}, {24, 11}, {19, 15}, {21, 21}, {16, 17}, {11, 21}, {13, 15}, {8, 11}, {14, 11}},
                    white);
      break;
    case 1: c.FillPolygon({{16, 6}, {22, 13}, {16, 20}, {10, 13}}, white); break;
    case 2: DrawHeartSymbol(c, 9, 6, 14, white); break;
    default:
      c.FillEllipse(16, 13, 5, 5, white);
      c.FillEllipse(16, 13, 2, 2, face);
      break;
  }
  c.EdgeDrawn(0xFF101010u);
  return c;
}

// The game's launcher picture (the launcher writes the game's name beside it): the player on the first
// world's meadow, drawn at half size and doubled, so that its shapes stay whole where the launcher scales it
// by a pixel.
Canvas LauncherPicture(const Canvas& player) {
  Canvas scene(128, 88);
  scene.Over(BackgroundPicture(0), -60, -800);
  Canvas ground(32, 32);
  ground.Over(ChipSheetPicture(0, false), -32 * (kFrontGround % 8), -32 * (kFrontGround / 8));
  for (int x = 0; x < 128; x += 32) scene.Over(ground, x, 72);
  scene.Over(player, 4, 8);
  return scene.Enlarged(2);
}

// The game's icon: the player's head and shoulders.
Canvas ModuleIcon(const Canvas& player) {
  Canvas icon(32, 32);
  icon.Over(player, -16, -4);
  return icon;
}

// The host's colours, as its logo draws them: the name in dark blue over an orange and light blue bar.
const uint32_t kHostBlue = 0xFF183078u, kHostOrange = 0xFFE87818u, kHostLightBlue = 0xFF7890C8u;

// The logo window's loading sign on its white ground (the window copies it opaquely): an hourglass, the
// words and a row of progress blocks.
Canvas LoadingPicture() {
  Canvas c(128, 32, 0xFFFFFFFFu);
  c.FillPolygon({{6, 4}, {22, 4}, {15, 16}, {22, 28}, {6, 28}, {13, 16}}, kHostBlue);
  c.FillPolygon({{9, 6}, {19, 6}, {14, 13}}, 0xFFF0D8A0u);  // the sand still to run
  c.FillPolygon({{10, 26}, {18, 26}, {14, 21}}, 0xFFF0D8A0u);
  c.FillRect(4, 2, 20, 3, kHostOrange);
  c.FillRect(4, 27, 20, 3, kHostOrange);
  c.DrawText(32, 4, "NOW LOADING", kHostBlue, 1, 2);
  for (int k = 0; k < 8; ++k) c.FillRect(32 + 8 * k, 22, 6, 5, k < 5 ? kHostOrange : kHostLightBlue);
  return c;
}

// The about box's banner, which links to the maker's page: the host's tile with its "Q" and the host's
// name over the logo's bar.
Canvas BannerPicture() {
  Canvas c(176, 40, 0xFFFFFFFFu);
  c.FillRect(4, 4, 32, 32, kHostBlue);
  c.DrawText(10, 9, "Q", 0xFFFFFFFFu, 4, 3);
  c.DrawText(44, 7, "QvSystem", kHostBlue, 2, 2);
  c.FillRect(44, 27, 40, 4, kHostOrange);
  c.FillRect(84, 27, 86, 4, kHostLightBlue);
  c.Border(kHostLightBlue);
  return c;
}

// The launcher's picture for a game that brings none: an empty frame with the grey outline of a picture
// in it.
Canvas DefaultGamePicture() {
  Canvas c(256, 176, 0xFFD8DCE4u);
  for (int y = 0; y < 176; ++y) c.FillRect(0, y, 256, 1, MixColour(0xFFE8ECF2u, 0xFFB8C0CCu, y / 175.0));
  c.FillRect(16, 12, 224, 152, 0xFF8890A0u);
  c.FillRect(22, 18, 212, 140, 0xFFF4F6F8u);
  Canvas outline(112, 112);
  ItemShadow(15)(outline, "", 0);
  c.Over(outline, 72, 32);
  return c;
}

Canvas CursorPicture() {
  Canvas c(32, 32, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x <= y / 2 + 1; ++x) c.Set(x, y, x == 0 || x == y / 2 + 1 || y == 19 ? 0xFF000000 : 0xFFFFFFFF);
  }
  return c;
}

// The rc script names files by absolute path with forward slashes, which windres accepts.
std::string RcPath(const fs::path& p) { return fs::absolute(p).generic_string(); }

// A resource script "<script>.rc" in folder, naming files it writes into folder/<script>/.
class ResourceScript {
 public:
  ResourceScript(fs::path folder, std::string script, const std::string& what)
      : mc_folder(std::move(folder)), mc_script(std::move(script)) {
    fs::create_directories(mc_folder / mc_script);
    mc_text = "// Generated by qv_sampledata: " + what + ".\n";
  }
  void Add(const std::string& name, const char* type, const std::string& file, const std::vector<uint8_t>& bytes) {
    const fs::path path = mc_folder / mc_script / file;
    WriteFile(path.string(), bytes);
    mc_text += name + " " + type + " \"" + RcPath(path) + "\"\n";
  }
  void AddPicture(const std::string& name, const Canvas& c) {
    const std::vector<uint8_t> bytes = EncodeNcmpPicture(c);
    CheckImage(name, bytes.data(), uint32_t(bytes.size()), 1, c.Width(), c.Height());
    Add(name, "NCMP", name + ".ncmp", bytes);
  }
  // A version block like the deliverables' own, so the host's report names the library's version.
  void AddVersion(const std::string& file, const std::string& description) {
    mc_text +=
        "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nPRODUCTVERSION 1,0,0,0\nFILEOS 0x40004\nFILETYPE 0x2\nBEGIN\n"
        "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"041103a4\"\n    BEGIN\n"
        "      VALUE \"FileDescription\", \"" + description + "\"\n"
        "      VALUE \"FileVersion\", \"1.0.0\"\n      VALUE \"ProductVersion\", \"1\"\n"
        "      VALUE \"OriginalFilename\", \"" + file + "\"\n    END\n  END\n"
        "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x0411, 932\n  END\nEND\n";
  }
  void Finish() {
    const std::vector<uint8_t> text(mc_text.begin(), mc_text.end());
    WriteFile((mc_folder / (mc_script + ".rc")).string(), text);
  }

 private:
  fs::path mc_folder;
  std::string mc_script;
  std::string mc_text;
};
}  // namespace

void WriteStandIns(const std::string& folder) {
  ResourceScript gmcd(folder, "QvGMCD", "the resources of the stand-in QvGMCD.dll");
  gmcd.AddPicture("WHITE", Canvas(32, 32, 0xFFFFFFFF));
  for (int i = 0; i < 8; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "FA%03d", i);
    gmcd.AddPicture(name, WipePattern(i));
  }
  gmcd.AddVersion("QvGMCD.dll", "Common game data (stand-in)");
  gmcd.Finish();

  ResourceScript res(folder, "QvRes", "the resources of the stand-in QvRes.dll");
  // The logo window copies 128 x 32 pixels of it.
  res.AddPicture("NCMP_NOW_LOADING", LoadingPicture());
  res.AddPicture("NCMP_WPBANNER", BannerPicture());
  res.AddPicture("NCMP_DEFBMP", DefaultGamePicture());
  for (size_t e = 0; e < std::size(kEditionCodes); ++e) {
    const std::string code = kEditionCodes[e];
    res.Add("IDI_ICON_" + code, "ICON", code + ".ico", EncodeIconFile(EditionIcon(e), 1));
  }
  res.Add("IDC_00", "CURSOR", "IDC_00.cur", EncodeIconFile(CursorPicture(), 2, 0, 0));
  res.AddVersion("QvRes.dll", "QvSystem resources (stand-in)");
  res.Finish();

  ResourceScript art(folder, "KorvamoArt", "the game module's own icon and launcher picture");
  // The resource compiler reads "ICON" as a keyword (case-sensitively) but upper-cases names, so "Icon"
  // names the resource "ICON". A quoted name would join the previous line's quoted file name.
  const Canvas player = StandingPlayer();
  art.Add("Icon", "ICON", "ICON.ico", EncodeIconFile(ModuleIcon(player), 1));
  const Canvas top = LauncherPicture(player);
  art.Add("TOPIMG", "BITMAP", "TOPIMG.bmp",
          EncodeBmp(int32_t(top.Width()), int32_t(top.Height()), top.Pixels().data(), 24));
  art.Finish();
}
