/*
 * Decodes Ogg Vorbis to 16-bit PCM through libvorbisfile. NdxsDecodeOggMemory presents a memory
 * block as a file by way of four callbacks, sizes the output from the stream's format and
 * duration, and calls NdxsOggRead until the block is full or no more data comes. The read position
 * lives in a local struct, so the decoder is cleared before the function returns.
 */
#include "NdxsOggDecode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A memory sound is a short effect; a stream that claims more is damaged and would only exhaust memory.
const double kMaxMemoryPcmBytes = 64.0 * 1024 * 1024;

// Consecutive holes after which a stream counts as too damaged to decode further.
const int kMaxHolesInARow = 64;

}  // namespace

size_t OggMemoryRead(void* destination, size_t size, size_t count, void* source) {
  NdxsOggMemorySource* s = static_cast<NdxsOggMemorySource*>(source);
  if (s->cursor >= s->size || size == 0) return 0;
  const size_t left = s->size - s->cursor;
  // Comparing count with left / size avoids overflow in size * count. With 10 bytes left, size 4
  // and count 5, all 10 bytes are copied and 2 whole items reported.
  const size_t n = count > left / size ? left : size * count;
  std::memcpy(destination, s->base + s->cursor, n);
  s->cursor += n;
  return n / size;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int whence) {
  NdxsOggMemorySource* s = static_cast<NdxsOggMemorySource*>(source);
  const int64_t low = int32_t(uint32_t(uint64_t(offset)));  // the low 32 bits of the offset
  int64_t p;
  switch (whence) {
    case SEEK_SET: p = low; break;
    case SEEK_CUR: p = int64_t(s->cursor) + low; break;
    case SEEK_END: p = int64_t(s->size) + low; break;
    default: return -1;
  }
  // A refused seek leaves the cursor where it was.
  if (p < 0) return -1;
  s->cursor = size_t(p);
  return 0;
}

// Nothing to close: the memory belongs to the caller.
int OggMemoryClose(void*) { return 0; }

long OggMemoryTell(void* source) { return long(static_cast<NdxsOggMemorySource*>(source)->cursor); }

bool NdxsOggFormat(OggVorbis_File* file, NdxsPcmFormat* format) {
  const vorbis_info* info = ov_info(file, -1);
  if (info == nullptr || info->channels <= 0 || info->channels > 255 || info->rate <= 0) return false;
  format->formatTag = 1;
  format->channels = uint16_t(info->channels);
  format->samplesPerSec = uint32_t(info->rate);
  format->blockAlign = uint16_t(info->channels * 2);
  format->avgBytesPerSec = uint32_t(info->rate) * format->blockAlign;
  format->bitsPerSample = 16;
  return true;
}

uint32_t NdxsOggRead(OggVorbis_File* file, void* destination, uint32_t length) {
  const int chunk = length > 0x40000000u ? 0x40000000 : int(length);
  // Only OV_HOLE is tried again; another error ends the read like the end of the stream. The count
  // starts afresh on each call, so only holes in direct succession add up.
  for (int holes = 0; holes < kMaxHolesInARow; ++holes) {
    int bitstream = 0;
    const long n = ov_read(file, static_cast<char*>(destination), chunk, 0, 2, 1, &bitstream);
    if (n >= 0) return uint32_t(n);
    if (n != OV_HOLE) return 0;
  }
  return 0;
}

void* NdxsDecodeOggMemory(const void* data, size_t size, NdxsPcmFormat* format, uint32_t* bytes) {
  if (data == nullptr) return nullptr;
  NdxsOggMemorySource source{static_cast<const uint8_t*>(data), size, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks = {OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) return nullptr;

  uint8_t* block = nullptr;
  const double seconds = ov_time_total(&file, -1);
  if (NdxsOggFormat(&file, format) && seconds > 0.0) {
    // Two bytes per sample: 1.5 seconds of 44100 Hz stereo give 264600 bytes. The limit is checked
    // while this is still a double, before the cast to 32 bits.
    const double total = std::ceil(double(format->samplesPerSec) * format->channels * seconds * 2.0);
    if (total <= kMaxMemoryPcmBytes) {
      // Rounded up to whole frames, so that no read is asked for part of one.
      uint32_t count = uint32_t(total);
      // With a frame of 4 bytes, 10 becomes 12, while 12 stays 12 thanks to the outer remainder.
      count += (format->blockAlign - count % format->blockAlign) % format->blockAlign;
      block = static_cast<uint8_t*>(std::calloc(count, 1));  // what the stream leaves unfilled is silence
      if (block != nullptr) {
        uint32_t pos = 0;
        while (pos < count) {
          const uint32_t n = NdxsOggRead(&file, block + pos, count - pos);
          if (n == 0) break;
          pos += n;
        }
        *bytes = count;
      }
    }
  }
  ov_clear(&file);
  return block;
}
