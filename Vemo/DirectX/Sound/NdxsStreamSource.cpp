/*
 * Supplies streamed PCM from a byte range of a file. Opening a source confines a reader to the
 * range, and both the WAVE and the Ogg source then do their file access through the same four
 * SBFile functions, whose positions count from the range's start. NdxsFillStreamRegion pulls from
 * whichever source it is given and uses the cursor to decide where to go when the data runs out.
 * Each source owns its reader, and the reader owns the open file.
 */
#include "NdxsStreamSource.h"

#include <cstring>

#include "NdxsFile.h"
#include "NdxsOggDecode.h"
#include "NdxsSoundMath.h"

NdxsSBFileStreamType::~NdxsSBFileStreamType() { SBFileClose(this); }

// Returns whole items, as fread does; ReadRange and the WAVE source pass size 1, so for them it is
// a byte count. At or past the end of the range it returns 0, even if the file itself goes on.
size_t SBFileRead(void* destination, size_t size, size_t count, void* reader) {
  NdxsSBFileStreamType* r = static_cast<NdxsSBFileStreamType*>(reader);
  if (r->file == nullptr || size == 0) return 0;
  const long pos = SBFileTell(r);
  if (pos < 0 || uint64_t(pos) >= r->size) return 0;
  const size_t left = size_t(r->size - uint64_t(pos));
  // Comparing count with left / size avoids overflow in size * count. With 10 bytes left, size 4
  // and count 5, n is 8 and two items are returned.
  const size_t n = count > left / size ? left - left % size : size * count;
  return n == 0 ? 0 : std::fread(destination, 1, n, r->file) / size;
}

int SBFileSeek(void* reader, ogg_int64_t offset, int whence) {
  NdxsSBFileStreamType* r = static_cast<NdxsSBFileStreamType*>(reader);
  if (r->file == nullptr) return -1;
  // The sign is kept, so negative offsets work with SEEK_CUR and SEEK_END.
  const int64_t low = int32_t(uint32_t(uint64_t(offset)));  // the low 32 bits of the offset
  int64_t p;
  switch (whence) {
    case SEEK_SET: p = low; break;
    case SEEK_CUR: p = int64_t(SBFileTell(r)) + low; break;
    case SEEK_END: p = int64_t(r->size) + low; break;
    default: return -1;
  }
  // Only positions before the range are refused here. One past its end is accepted, and the next
  // SBFileRead then returns 0.
  if (p < 0) return -1;
  return NdxsFileSeek(r->file, int64_t(r->start) + p, SEEK_SET) == 0 ? 0 : -1;
}

int SBFileClose(void* reader) {
  NdxsSBFileStreamType* r = static_cast<NdxsSBFileStreamType*>(reader);
  if (r->file != nullptr) {
    std::fclose(r->file);
    // Clearing the pointer lets the close be repeated: after libvorbisfile has closed the file,
    // the reader's destructor calls this again and finds nothing to do.
    r->file = nullptr;
  }
  return 0;
}

long SBFileTell(void* reader) {
  NdxsSBFileStreamType* r = static_cast<NdxsSBFileStreamType*>(reader);
  if (r->file == nullptr) return -1;
  const int64_t pos = NdxsFileTell(r->file) - int64_t(r->start);
  // The limit keeps the result within a 32-bit long, which is what Windows has.
  return pos < 0 || pos > 0x7fffffff ? -1 : long(pos);
}

bool NdxsOpenFileRange(NdxsSBFileStreamType* reader, const char* path, uint32_t offset, uint32_t size) {
  // Whatever the reader held is closed first, so after a failure it has no file and its reads
  // return 0.
  SBFileClose(reader);
  if (path == nullptr) return false;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  int64_t length = -1;
  if (NdxsFileSeek(file, 0, SEEK_END) == 0) length = NdxsFileTell(file);
  // The sum is 64-bit so that offset plus size cannot wrap past the length check. With size 0 only
  // the offset has to lie inside the file: offset 200 in a 1000-byte file gives a range of 800
  // bytes.
  const uint64_t end = uint64_t(offset) + (size != 0 ? size : 0);
  if (length < 0 || end > uint64_t(length) || NdxsFileSeek(file, offset, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  reader->file = file;
  reader->start = offset;
  reader->size = size != 0 ? size : uint32_t(uint64_t(length) - offset > 0xffffffffu
                                                  ? 0xffffffffu : uint64_t(length) - offset);
  return true;
}

// ---- WAVE -------------------------------------------------------------------------------------------

namespace {

bool ReadRange(void* context, uint64_t offset, void* out, uint32_t size) {
  NdxsSBFileStreamType* r = static_cast<NdxsSBFileStreamType*>(context);
  // The first test must come before the subtraction, which would otherwise wrap for an offset
  // beyond the range.
  if (offset > r->size || size > r->size - offset) return false;
  return SBFileSeek(r, ogg_int64_t(offset), SEEK_SET) == 0 && SBFileRead(out, 1, size, r) == size;
}

}  // namespace

bool NdxsWaveFileSource::Open(const char* path, uint32_t offset, uint32_t size, NdxsPcmFormat* format,
                              uint32_t* dataBytes) {
  Close();
  mc_reader = new NdxsSBFileStreamType;
  NdxsWaveLayout layout;
  // The chunks are read inside the given range; the "data" chunk then becomes the reader's range.
  if (!NdxsOpenFileRange(mc_reader, path, offset, size) ||
      !NdxsParseWave(ReadRange, mc_reader, mc_reader->size, true, &layout)) {
    Close();
    return false;
  }
  // dataOffset counts from the image's first byte, so it is added to the range's start: 1000 with
  // a dataOffset of 44 becomes 1044. Reader position 0 is now the first sample.
  mc_reader->start += layout.dataOffset;
  mc_reader->size = layout.dataBytes;
  mc_format = layout.format;
  *format = layout.format;
  *dataBytes = layout.dataBytes;
  // Parsing left the file position among the chunks, and this seek relies on the new start, so it
  // has to follow the two assignments above.
  SeekStart();
  return true;
}

void NdxsWaveFileSource::Close() {
  delete mc_reader;  // closes the file
  mc_reader = nullptr;
}

uint32_t NdxsWaveFileSource::Read(void* destination, uint32_t length) {
  if (mc_reader == nullptr) return 0;
  const uint32_t n = uint32_t(SBFileRead(destination, 1, length, mc_reader));
  // A short read at a damaged end of file must not leave part of a frame behind.
  return n - n % mc_format.blockAlign;
}

void NdxsWaveFileSource::SeekStart() {
  if (mc_reader != nullptr) SBFileSeek(mc_reader, 0, SEEK_SET);
}

void NdxsWaveFileSource::SeekLoop(uint32_t loopStart) {
  // The loop position is converted to bytes in the data's own rate, relative to the "data" chunk
  // that the reader now covers.
  if (mc_reader != nullptr) SBFileSeek(mc_reader, NdxsWaveLoopBytes(mc_format, loopStart), SEEK_SET);
}

// ---- Ogg Vorbis -------------------------------------------------------------------------------------

bool NdxsOggFileSource::Open(const char* path, uint32_t offset, uint32_t size, NdxsPcmFormat* format,
                             uint32_t* dataBytes) {
  Close();
  mc_reader = new NdxsSBFileStreamType;
  if (!NdxsOpenFileRange(mc_reader, path, offset, size)) {
    Close();
    return false;
  }
  mc_vorbisFile = new OggVorbis_File();
  const ov_callbacks callbacks = {SBFileRead, SBFileSeek, SBFileClose, SBFileTell};
  if (ov_open_callbacks(mc_reader, mc_vorbisFile, nullptr, 0, callbacks) < 0) {
    // libvorbisfile leaves the source open when it fails to open it; Close() closes it once.
    delete mc_vorbisFile;
    // Close() would otherwise call ov_clear on the deleted object.
    mc_vorbisFile = nullptr;
    Close();
    return false;
  }
  const double seconds = ov_time_total(mc_vorbisFile, -1);
  // ov_time_total reports failure as a negative value; the negated comparison also turns away NaN.
  // A piece of 2.7 seconds is then reported as 2 x avgBytesPerSec.
  if (!NdxsOggFormat(mc_vorbisFile, format) || !(seconds >= 0.0)) {
    Close();
    return false;
  }
  // Whole seconds only: a piece counts for the one-second minimum only when it lasts a whole second.
  const uint64_t bytes = uint64_t(seconds < 4294967296.0 ? seconds : 4294967295.0) * format->avgBytesPerSec;
  *dataBytes = bytes > 0xffffffffu ? 0xffffffffu : uint32_t(bytes);
  return true;
}

void NdxsOggFileSource::Close() {
  if (mc_vorbisFile != nullptr) {
    // This has to run before the reader is deleted, because it calls back into it. When the Vorbis
    // file was never opened, the reader's destructor closes the file instead.
    ov_clear(mc_vorbisFile);  // closes the file through SBFileClose
    delete mc_vorbisFile;
    mc_vorbisFile = nullptr;
  }
  delete mc_reader;
  mc_reader = nullptr;
}

uint32_t NdxsOggFileSource::Read(void* destination, uint32_t length) {
  return mc_vorbisFile == nullptr ? 0 : NdxsOggRead(mc_vorbisFile, destination, length);
}

void NdxsOggFileSource::SeekStart() {
  if (mc_vorbisFile != nullptr) ov_pcm_seek(mc_vorbisFile, 0);
}

void NdxsOggFileSource::SeekLoop(uint32_t loopStart) {
  // Unlike the WAVE source, loopStart is used unscaled, as a PCM frame position at the stream's
  // own rate.
  if (mc_vorbisFile != nullptr) ov_pcm_seek(mc_vorbisFile, loopStart);
}

// ---- Refill -----------------------------------------------------------------------------------------

void NdxsRewindStream(NdxsStreamSource* source, NdxsStreamCursor* cursor) {
  // The flag is used up by one call. If it is still set when the data first runs out, the piece
  // repeats once from its start, and later wraps go to loopStart.
  if (cursor->firstRewind) {
    source->SeekStart();
    cursor->firstRewind = false;
  } else {
    source->SeekLoop(cursor->loopStart);
  }
}

void NdxsFillSilence(uint8_t* region, uint32_t length, uint16_t bitsPerSample) {
  // 8-bit WAVE samples are unsigned with their midpoint at 0x80, while wider ones are signed
  // around 0.
  std::memset(region, bitsPerSample == 8 ? 0x80 : 0, length);
}

bool NdxsFillStreamRegion(NdxsStreamSource* source, NdxsStreamCursor* cursor, uint16_t bitsPerSample,
                          uint8_t* region, uint32_t length) {
  uint32_t pos = 0;
  // Without this flag a source that stays empty after a rewind would keep the loop running
  // forever.
  bool rewound = false;  // a rewind happened and no data came since
  while (pos < length) {
    const uint32_t n = source->Read(region + pos, length - pos);
    if (n > 0) {
      pos += n;
      // Clearing it allows several wraps in one region: a 100-byte loop can fill 1000 bytes.
      rewound = false;
    } else if (cursor->loop && !rewound) {
      NdxsRewindStream(source, cursor);
      rewound = true;
    } else {
      NdxsFillSilence(region + pos, length - pos, bitsPerSample);
      // A piece that does not loop and ends partway still returns true, so its tail can be played;
      // the next call gets no data and returns false. After a fruitless rewind the result is false
      // even if earlier bytes were written.
      return pos > 0 && !rewound;
    }
  }
  return true;
}
