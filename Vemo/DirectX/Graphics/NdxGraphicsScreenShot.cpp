/*
 * Saves the back buffer as a numbered BMP file. The picture is first built whole in memory, so the
 * surface is unlocked and released before the disk is touched. The search for a free name then
 * starts at the graphics object's counter, which keeps its place between calls and so skips names
 * already found taken.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "DirectX/Graphics/NdxGraphics.h"
#include "DirectX/Graphics/NdxgScreenShotImage.h"

namespace {
// The back buffer as a complete BMP file; empty on failure.
std::vector<uint8_t> CaptureBackBuffer(IDirect3DDevice9* device) {
  std::vector<uint8_t> file;
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface))) return file;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(surface->GetDesc(&desc))) {
    const bool wide = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    // The size, format and pitch come from the surface itself; any other format leaves the vector
    // empty, which the caller takes as failure.
    if ((wide || desc.Format == D3DFMT_R5G6B5) &&
        SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      file = NdxgBuildScreenShotBmp(static_cast<const uint8_t*>(locked.pBits), static_cast<uint32_t>(locked.Pitch),
                                    static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height),
                                    wide ? NdxgShotPixel::kBgrx32 : NdxgShotPixel::kRgb565);
      surface->UnlockRect();
    }
  }
  surface->Release();
  return file;
}

bool FileExists(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}
}  // namespace

bool NdxGraphics::SaveScreenShot(const char* folder) {
  if (!folder || !mc_device) return false;
  const std::vector<uint8_t> file = CaptureBackBuffer(mc_device);
  if (file.empty()) return false;
  // Paths are built as strings of their own length: a long folder is written to or fails in the file
  // system, it never overruns a buffer.
  const std::string dir = std::string(folder) + "ScreenShot/";
  // The result is ignored because the folder may already exist; if it is truly absent, fopen fails
  // below.
  CreateDirectoryA(dir.c_str(), nullptr);
  std::string path;
  for (;;) {
    // Five digits are the limit: once the counter passes 99999, calls fail until
    // SetNextScreenShotNumber moves it back.
    if (mc_nextScreenShotNumber < 0 || mc_nextScreenShotNumber > 99999) return false;
    char name[16];
    std::snprintf(name, sizeof name, "SS_%05d.bmp", static_cast<int>(mc_nextScreenShotNumber));
    path = dir + name;
    if (!FileExists(path)) break;
    ++mc_nextScreenShotNumber;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return false;
  const std::string line = "───　スクリーンショット [ " + path + " ]\n";
  OutputDebugStringA(line.c_str());
  ++mc_nextScreenShotNumber;
  return true;
}
