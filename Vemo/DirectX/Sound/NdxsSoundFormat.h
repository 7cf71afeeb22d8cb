#pragma once
// Recognising sound images and reading the layout of RIFF/WAVE PCM data. Windows-free, so the native build
// can test and fuzz it.
#include <cstddef>
#include <cstdint>

// Kinds of sound image: 0 RIFF/WAVE, 1 Ogg Vorbis.
enum : int32_t { NDXS_KIND_WAVE = 0, NDXS_KIND_OGG = 1 };

// The PCM format of a sound, as the WAVE "fmt " chunk gives it (and as decoded Ogg Vorbis is described).
struct NdxsPcmFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// 0 for a WAVE image, 1 for Ogg Vorbis, -1 otherwise. Only the first 15 bytes are examined; a shorter image
// is not recognised.
int32_t DetectSoundFormat(const void* data, size_t size);

// DetectSoundFormat on the 16 bytes at offset of a file; -1 when the file cannot be opened or read.
int32_t DetectSoundFileFormat(const char* path, uint32_t offset);

// Where the sound data of a WAVE image lies, relative to the image's first byte.
struct NdxsWaveLayout {
  NdxsPcmFormat format;
  uint64_t dataOffset = 0;
  uint32_t dataBytes = 0;  // whole sample frames only
};

// Reads `size` bytes at `offset` of the image into `out`; false when they are not all there.
typedef bool (*NdxsWaveReadFn)(void* context, uint64_t offset, void* out, uint32_t size);

// Walks the chunks of a WAVE image of `imageSize` bytes until both "fmt " and "data" were found.
// dataMayPrecedeFmt: whether a "data" chunk before "fmt " is accepted (streams) or fails (memory sounds).
// Fails on a chunk id other than "fmt ", "data", "Appl", "LIST", "fact", "inst", on any chunk that runs
// past the image, and on a format that is not plain 8- or 16-bit PCM.
bool NdxsParseWave(NdxsWaveReadFn read, void* context, uint64_t imageSize, bool dataMayPrecedeFmt,
                   NdxsWaveLayout* layout);

// NdxsParseWave over an image in memory.
bool NdxsParseWaveMemory(const void* data, size_t size, bool dataMayPrecedeFmt, NdxsWaveLayout* layout);
