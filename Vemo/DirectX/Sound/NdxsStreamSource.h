#pragma once
// Sources of streamed music: a piece is a byte range of a file (an entry of a bank, or a whole file) that
// is decoded to PCM a buffer half at a time, wrapping from its end to its loop position. Windows-free.
#include <cstdint>
#include <cstdio>

#include <vorbis/vorbisfile.h>

#include "NdxsSoundFormat.h"

// A reader confined to a byte range of a file; positions are relative to the range's start.
class NdxsSBFileStreamType {
 public:
  NdxsSBFileStreamType() = default;
  NdxsSBFileStreamType(const NdxsSBFileStreamType&) = delete;
  NdxsSBFileStreamType& operator=(const NdxsSBFileStreamType&) = delete;
  virtual ~NdxsSBFileStreamType();

  FILE* file = nullptr;
  uint64_t start = 0;
  uint32_t size = 0;
};

// The reader's callbacks; also libvorbisfile's read, seek, close and tell functions for Ogg streams.
size_t SBFileRead(void* destination, size_t size, size_t count, void* reader);  // bytes read
int SBFileSeek(void* reader, ogg_int64_t offset, int whence);                    // 0, or -1 on failure
int SBFileClose(void* reader);                                                   // 0
long SBFileTell(void* reader);                                                   // -1 without a file

// Opens `path` and confines `reader` to `size` bytes from `offset`; size 0 means up to the end of the
// file. Fails when the file cannot be opened or the range does not lie inside it.
bool NdxsOpenFileRange(NdxsSBFileStreamType* reader, const char* path, uint32_t offset, uint32_t size);

// One piece's decoder.
class NdxsStreamSource {
 public:
  virtual ~NdxsStreamSource() = default;
  // Opens the piece: its PCM format and the length of its sound data in bytes (for Ogg Vorbis only whole
  // seconds count).
  virtual bool Open(const char* path, uint32_t offset, uint32_t size, NdxsPcmFormat* format,
                    uint32_t* dataBytes) = 0;
  virtual void Close() = 0;
  // Up to `length` bytes of PCM (whole frames); 0 at the end of the data.
  virtual uint32_t Read(void* destination, uint32_t length) = 0;
  virtual void SeekStart() = 0;
  virtual void SeekLoop(uint32_t loopStart) = 0;
};

class NdxsWaveFileSource : public NdxsStreamSource {
 public:
  ~NdxsWaveFileSource() override { Close(); }
  bool Open(const char* path, uint32_t offset, uint32_t size, NdxsPcmFormat* format,
            uint32_t* dataBytes) override;
  void Close() override;
  uint32_t Read(void* destination, uint32_t length) override;
  void SeekStart() override;
  void SeekLoop(uint32_t loopStart) override;

 private:
  NdxsSBFileStreamType* mc_reader = nullptr;
  NdxsPcmFormat mc_format;
};

class NdxsOggFileSource : public NdxsStreamSource {
 public:
  ~NdxsOggFileSource() override { Close(); }
  bool Open(const char* path, uint32_t offset, uint32_t size, NdxsPcmFormat* format,
            uint32_t* dataBytes) override;
  void Close() override;
  uint32_t Read(void* destination, uint32_t length) override;
  void SeekStart() override;
  void SeekLoop(uint32_t loopStart) override;

 private:
  NdxsSBFileStreamType* mc_reader = nullptr;
  OggVorbis_File* mc_vorbisFile = nullptr;
};

// Where a playing piece stands between refills.
struct NdxsStreamCursor {
  uint32_t loopStart = 0;
  bool loop = true;         // the end of the data wraps to the loop position
  bool firstRewind = true;  // the next rewind goes to the start of the data instead
};

// Moves the source to the start of the data on the first call after a start, else to the loop position.
void NdxsRewindStream(NdxsStreamSource* source, NdxsStreamCursor* cursor);

// Fills one region of a streaming buffer. At the end of the data a looping piece rewinds and goes on in the
// same region, so the loop seam has no gap; otherwise the rest is silence. Returns false when the region got
// no data at all, or when a rewind yielded none (the piece cannot go on): the stream is to stop.
bool NdxsFillStreamRegion(NdxsStreamSource* source, NdxsStreamCursor* cursor, uint16_t bitsPerSample,
                          uint8_t* region, uint32_t length);

// Silence in the sample format: 0x80 for 8-bit samples, 0 for wider ones.
void NdxsFillSilence(uint8_t* region, uint32_t length, uint16_t bitsPerSample);
