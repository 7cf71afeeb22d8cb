/*
 * Gives the scene tests pixels and counts to check. A frame is rendered through the game's own
 * screenshot path into a temporary folder, and the bitmap is decoded into top-down colours. The
 * colours a texture holds are read from its locked surface and brought to the same 8-bit channels,
 * so the two can be compared within a tolerance. Unreadable pictures come back as an empty shot or
 * colour 0, so callers must check for those.
 */
#include "SceneChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Bank/NBNCtrl.h"
#include "Bank/NBNWriter.h"
#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgSpriteDraw.h"
#include "DirectX/Graphics/NdxgTextureCtrl.h"
#include "GameDataTestUtil.h"
#include "KeptPictures.h"
#include "NQV_DirectXPac.h"
#include "NQV_FW_Globals.h"
#include "SceneBench.h"

namespace {
// Little-endian, as bitmap headers store numbers: 80 02 00 00 gives 640. The caller must make sure
// that at + 3 lies inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Widens an n-bit channel to 8 bits.
uint32_t Widen(uint32_t value, int bits) { return bits == 0 ? 255 : value * 255 / ((1u << bits) - 1); }

// Walks the whole capacity, so unused slots are skipped by the validity test before their group is
// asked for. A null controller counts as 0.
template <class Ctrl>
int32_t CountIn(const Ctrl* sprites, int32_t group) {
  int32_t count = 0;
  for (int32_t i = 0; sprites && i < sprites->GetCapacity(); ++i) {
    int32_t g = 0;
    if (sprites->IsValidSprite(i) && sprites->GetGroup(&g, i) && g == group) ++count;
  }
  return count;
}
}  // namespace

Shot TakeShot(WPGM006& game, const char* keepAs) {
  Shot shot;
  TempFolder folder;
  const std::string savedDir = ModuleDir;
  ModuleDir = folder.Dir();
  // Fixes the number so that the file name read below is known.
  DirectXPac->GetGraphics()->SetNextScreenShotNumber(0);
  game.ScreenShot();
  game.Render();
  ModuleDir = savedDir;
  if (keepAs) {
    const std::filesystem::path kept = ArtefactFolder("scene_shots");
    // With an error code the copy does not throw: failing to keep the picture leaves the shot
    // itself unaffected.
    std::error_code ignored;
    std::filesystem::copy_file(folder.File("ScreenShot/SS_00000.bmp"), kept / keepAs,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  const std::vector<uint8_t> bmp = ReadBytes(folder.File("ScreenShot/SS_00000.bmp"));
  // The writer's form: a 54-byte header, 24-bit rows bottom-up, each padded to four bytes.
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return shot;
  const int32_t width = static_cast<int32_t>(U32(bmp, 18)), height = static_cast<int32_t>(U32(bmp, 22));
  // Rounds up to a multiple of four: width 5 needs 15 bytes and takes 16.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  if (width <= 0 || height <= 0 || bmp.size() < U32(bmp, 10) + rowBytes * height) return shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    // Row 0 of the shot is the last row in the file.
    const uint8_t* row = bmp.data() + U32(bmp, 10) + rowBytes * (height - 1 - y);
    for (int32_t x = 0; x < width; ++x)
      shot.pixels[static_cast<size_t>(y) * width + x] =
          uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
  }
  return shot;
}

uint32_t TexturePixel(const char* image, int32_t frame, int32_t x, int32_t y) {
  NdxgTexture* set = DirectXPac->GetTextureCtrl()->FindByName(image);
  IDirect3DTexture9* texture = set ? set->GetTexture(frame) : nullptr;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  // The lock comes last, so no early return leaves the texture locked.
  if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || x < 0 || y < 0 || UINT(x) >= desc.Width ||
      UINT(y) >= desc.Height || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return 0;
  // Rows are Pitch bytes apart, which can be more than the pixels need.
  const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
  uint32_t argb = 0;
  switch (desc.Format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      argb = reinterpret_cast<const uint32_t*>(row)[x];
      break;
    case D3DFMT_A4R4G4B4: {
      const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
      // Each 4-bit channel is stretched to the full range: 8 becomes 8 * 255 / 15 = 136.
      argb = Widen(p >> 12, 4) << 24 | Widen((p >> 8) & 15, 4) << 16 | Widen((p >> 4) & 15, 4) << 8 | Widen(p & 15, 4);
      break;
    }
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5: {
      const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
      argb = Widen(p >> 15, 1) << 24 | Widen((p >> 10) & 31, 5) << 16 | Widen((p >> 5) & 31, 5) << 8 | Widen(p & 31, 5);
      break;
    }
    case D3DFMT_R5G6B5: {
      const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
      // This format has no alpha, so the pixel counts as opaque.
      argb = 0xFF000000u | Widen(p >> 11, 5) << 16 | Widen((p >> 5) & 63, 6) << 8 | Widen(p & 31, 5);
      break;
    }
    default:
      ADD_FAILURE() << "texture format " << desc.Format << " not read by the test";
      break;
  }
  texture->UnlockRect(0);
  return argb;
}

bool SameColor(uint32_t a, uint32_t b, int32_t tolerance) {
  // Alpha, at shift 24, is left out.
  for (int shift : {0, 8, 16})
    if (std::abs(int32_t((a >> shift) & 255) - int32_t((b >> shift) & 255)) > tolerance) return false;
  return true;
}

int32_t CountGroupSprites(int32_t group) {
  return CountIn(DirectXPac->GetLSpriteCtrl(), group) + CountIn(DirectXPac->GetTLSpriteCtrl(), group);
}

void WriteBankPrefix(const std::string& folder, const char* file, int32_t entries) {
  NBNCtrl bank;
  // A failed assertion returns from this function only; the caller runs on, with no file written.
  ASSERT_TRUE(bank.Load(DistGameData().c_str(), file, true)) << file;
  std::vector<std::vector<uint8_t>> kept;
  for (int32_t i = 0; i < entries && i < bank.GetCount(); ++i) {
    NBNEntryData entry;
    ASSERT_TRUE(bank.GetEntry(&entry, i));
    kept.emplace_back(entry.data, entry.data + entry.size);
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeBank(bytes, kept));
  // Joined without a separator, so folder must end in one.
  WriteBytes(folder + file, bytes);
}
