#pragma once
// Ogg Vorbis through libvorbisfile: whole-image decoding from memory (sound effects) and the read loop
// shared with the streamed sources.
#include <cstddef>
#include <cstdint>

#include <vorbis/vorbisfile.h>

#include "NdxsSoundFormat.h"

// A memory block that libvorbisfile reads through OggMemoryRead/Seek/Tell.
struct NdxsOggMemorySource {
  const uint8_t* base;
  size_t size;
  size_t cursor;  // may lie past the end after a seek; nothing is read there
};

size_t OggMemoryRead(void* destination, size_t size, size_t count, void* source);
int OggMemorySeek(void* source, ogg_int64_t offset, int whence);
int OggMemoryClose(void* source);
long OggMemoryTell(void* source);

// The 16-bit PCM format of an opened Ogg Vorbis stream; false when libvorbisfile gives no info.
bool NdxsOggFormat(OggVorbis_File* file, NdxsPcmFormat* format);

// Decodes up to `length` bytes of 16-bit little-endian signed PCM. Returns the bytes written (whole frames),
// 0 at the end of the stream or when the stream is too damaged to go on. Holes in the data are skipped:
// a negative result of ov_read never reaches the caller's write position.
uint32_t NdxsOggRead(OggVorbis_File* file, void* destination, uint32_t length);

// Decodes a whole Ogg Vorbis image held in memory into a malloc'd block of *bytes PCM bytes (free() it);
// null on failure. Any part of the block that the stream does not fill is silence.
void* NdxsDecodeOggMemory(const void* data, size_t size, NdxsPcmFormat* format, uint32_t* bytes);
