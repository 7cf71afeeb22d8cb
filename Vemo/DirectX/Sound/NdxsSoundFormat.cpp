#include "NdxsSoundFormat.h"

#include "Container/NLittleEndian.h"
#include "NdxsFile.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsSkippedChunk(const uint8_t* id) {
  static const char* const kSkipped[] = {"Appl", "LIST", "fact", "inst"};
  for (const char* name : kSkipped) {
    if (std::memcmp(id, name, 4) == 0) return true;
  }
  return false;
}

// Only plain PCM that DirectSound plays and whose byte counts agree with each other: a stream's half
// buffers and loop positions are computed from blockAlign and avgBytesPerSec.
bool IsPlayablePcm(const NdxsPcmFormat& f) {
  if (f.formatTag != 1 || f.channels == 0 || f.samplesPerSec == 0) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8)) return false;
  return uint64_t(f.avgBytesPerSec) == uint64_t(f.samplesPerSec) * f.blockAlign;
}

struct MemoryImage {
  const uint8_t* data;
  size_t size;
};

bool ReadMemory(void* context, uint64_t offset, void* out, uint32_t size) {
  const MemoryImage* image = static_cast<const MemoryImage*>(context);
  if (offset > image->size || size > image->size - offset) return false;
  std::memcpy(out, image->data + offset, size);
  return true;
}

}  // namespace

int32_t DetectSoundFormat(const void* data, size_t size) {
  if (data == nullptr || size < 15) return -1;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (std::memcmp(p, "OggS", 4) == 0) return NDXS_KIND_OGG;
  if (std::memcmp(p + 8, "WAVEfmt", 7) == 0) return NDXS_KIND_WAVE;
  return -1;
}

int32_t DetectSoundFileFormat(const char* path, uint32_t offset) {
  if (path == nullptr) return -1;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  uint8_t head[16];
  size_t got = 0;
  if (NdxsFileSeek(file, offset, SEEK_SET) == 0) got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return DetectSoundFormat(head, got);
}

bool NdxsParseWave(NdxsWaveReadFn read, void* context, uint64_t imageSize, bool dataMayPrecedeFmt,
                   NdxsWaveLayout* layout) {
  uint8_t head[12];
  if (!read(context, 0, head, 12)) return false;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;

  bool haveFmt = false;
  bool haveData = false;
  uint64_t pos = 12;
  while (!(haveFmt && haveData)) {
    uint8_t chunk[8];
    if (!read(context, pos, chunk, 8)) return false;
    const uint32_t size = NGetLE32(chunk + 4);
    const uint64_t body = pos + 8;
    if (size > imageSize - body) return false;  // read() above guarantees body <= imageSize
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t f[16];
      if (size < 16 || !read(context, body, f, 16)) return false;
      NdxsPcmFormat& format = layout->format;
      format.formatTag = NGetLE16(f);
      format.channels = NGetLE16(f + 2);
      format.samplesPerSec = NGetLE32(f + 4);
      format.avgBytesPerSec = NGetLE32(f + 8);
      format.blockAlign = NGetLE16(f + 12);
      format.bitsPerSample = NGetLE16(f + 14);
      if (!IsPlayablePcm(format)) return false;
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt && !dataMayPrecedeFmt) return false;
      layout->dataOffset = body;
      layout->dataBytes = size;
      haveData = true;
    } else if (!IsSkippedChunk(chunk)) {
      return false;
    }
    // A chunk of odd size is followed by a pad byte, so that the next one starts at an even offset.
    pos = body + size + (size & 1u);
  }
  // A trailing part of a sample frame would shift the channels of everything after a loop seam.
  layout->dataBytes -= layout->dataBytes % layout->format.blockAlign;
  return true;
}

bool NdxsParseWaveMemory(const void* data, size_t size, bool dataMayPrecedeFmt, NdxsWaveLayout* layout) {
  if (data == nullptr) return false;
  MemoryImage image{static_cast<const uint8_t*>(data), size};
  return NdxsParseWave(ReadMemory, &image, size, dataMayPrecedeFmt, layout);
}
