/*
 * Reads a bank file back from folder and compares it with the BuiltBank held in memory. VerifyBank
 * matches the entry counts, compares each entry's bytes, then picks a check by the entry's kind
 * that decodes it and compares its dimensions or length with those in the BankEntry. Stage records
 * wait for one pass at the end. A mismatch goes to Fail with the bank's or entry's name, so the
 * file must be on disk before the call.
 */
#include "Verify.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "Bank/NBNCtrl.h"
#include "Banks.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "GameMainRules.h"
#include "Pictures.h"
#include "Sound.h"
#include "StageEncode.h"
#include "StageInfo.h"
#include "StageMapGrid.h"

namespace {
// Builds the value byte by byte, so p needs no alignment: 44 AC 00 00 gives 0xAC44, which is
// 44100.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A read position over bytes it does not own. OggRead and OggSeek keep pos within 0 to size, so
// size - pos cannot wrap.
struct OggSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};
size_t OggRead(void* dst, size_t size, size_t count, void* src) {
  auto* s = static_cast<OggSource*>(src);
  // Clamped to what is left; at the end this gives 0, which vorbisfile takes as end of data.
  const size_t n = std::min(size * count, s->size - s->pos);
  std::memcpy(dst, s->data + s->pos, n);
  s->pos += n;
  return size != 0 ? n / size : 0;
}
int OggSeek(void* src, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggSource*>(src);
  // Signed arithmetic lets a negative offset from the end be range-checked before it becomes a
  // size_t.
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->pos) : int64_t(s->size);
  const int64_t p = base + offset;
  if (p < 0 || p > int64_t(s->size)) return -1;
  s->pos = size_t(p);
  return 0;
}
long OggTell(void* src) { return long(static_cast<OggSource*>(src)->pos); }

// Decodes the whole stream; returns its channel count and length in sample frames.
bool DecodeOgg(const uint8_t* data, size_t size, uint32_t& channels, uint64_t& frames) {
  OggSource source{data, size, 0};
  OggVorbis_File file;
  // No close callback, since the bytes belong to the caller.
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) return false;
  const vorbis_info* info = ov_info(&file, -1);
  channels = info != nullptr ? uint32_t(info->channels) : 0;
  // Read before ov_clear, which frees what info points to.
  const bool rateOk = info != nullptr && info->rate == long(sound::kRate);
  uint64_t bytes = 0;
  char buffer[8192];
  int bitstream = 0;
  // Outlives the loop because its last value tells a clean end (0) from a decoding error
  // (negative).
  long n;
  while ((n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0) bytes += uint64_t(n);
  ov_clear(&file);
  // Samples are decoded to 16 bits, so 88200 bytes of stereo are 88200 / 4 = 22050 frames.
  frames = channels != 0 ? bytes / (2 * channels) : 0;
  return rateOk && n == 0;
}

// The fields of a WAVE image that matter to the game: PCM, 16 bits, channels, frames.
bool ReadWave(const uint8_t* data, size_t size, uint32_t& channels, uint64_t& frames) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t body = U32(data + at + 4);
    // Subtracting keeps a huge chunk length from overflowing; the loop condition ensures that at +
    // 8 is within size.
    if (body > size - at - 8) return false;
    if (std::memcmp(data + at, "fmt ", 4) == 0 && body >= 16) {
      // Offsets count from the chunk's start, past its 8-byte header: format tag at 8, channels at
      // 10, rate at 12, bits per sample at 22.
      haveFormat = U16(data + at + 8) == 1 && U16(data + at + 22) == 16 && U32(data + at + 12) == sound::kRate;
      channels = U16(data + at + 10);
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      // The format chunk must come before the data chunk, or the frame size is unknown and the
      // image is refused.
      frames = haveFormat && channels != 0 ? body / (2 * channels) : 0;
      return haveFormat;
    }
    at += 8 + body;
  }
  return false;
}

void CheckSoundEffect(const BankEntry& e, const NBNEntryData& d) {
  uint32_t channels = 0;
  uint64_t frames = 0;
  bool ok;
  // The game tells the two apart the same way: "OggS" first, else "WAVEfmt" at offset 8.
  if (d.size >= 15 && std::memcmp(d.data, "OggS", 4) == 0) {
    ok = DecodeOgg(d.data, d.size, channels, frames);
  } else if (d.size >= 15 && std::memcmp(d.data + 8, "WAVEfmt", 7) == 0) {
    ok = ReadWave(d.data, d.size, channels, frames);
  } else {
    // This branch leaves ok unset, so the test below relies on Fail not returning.
    Fail(e.name + ": neither Ogg Vorbis nor WAVE");
  }
  if (!ok || channels != 1 || frames != e.frames) {
    Fail(e.name + ": sound effect does not decode to " + std::to_string(e.frames) + " mono frames");
  }
}

void CheckMusic(const BankEntry& e, const uint8_t* data, size_t size) {
  uint32_t channels = 0;
  uint64_t frames = 0;
  if (!DecodeOgg(data, size, channels, frames) || channels != 2 || frames != e.frames) {
    Fail(e.name + ": music does not decode to " + std::to_string(e.frames) + " stereo frames");
  }
  // The loop start must lie inside the music, so one equal to the length is refused too.
  if (frames < sound::kRate || e.loopStart >= frames) Fail(e.name + ": shorter than a second or than its loop start");
}

// A stage map as the stage loads it: decompressed, then taken by the stage's own map check.
void CheckStageMap(const BankEntry& e, const NBNEntryData& d) {
  void* decoded = nullptr;
  uint32_t size = 0;
  StageMapGrid grid;
  // The grid sees the bytes only if decompression succeeded; the buffer is released on either
  // outcome.
  const bool ok = DecodeNcmp(&decoded, &size, d.data, d.size) &&
                  grid.LoadImage(static_cast<const uint8_t*>(decoded), size, false);
  FreeNcmp(&decoded);
  int32_t columns = 0, rows = 0;
  grid.GetGridSize(&columns, &rows);
  // For a map, the entry's width and height hold columns and rows of the grid.
  if (!ok || uint32_t(columns) != e.width || uint32_t(rows) != e.height) Fail(e.name + ": the stage refuses the map");
}

void CheckDemo(const BankEntry& e, const NBNEntryData& d) {
  void* decoded = nullptr;
  uint32_t size = 0;
  DemoRecording recording;
  const bool ok = DecodeNcmp(&decoded, &size, d.data, d.size) &&
                  ParseDemoRecording(&recording, static_cast<const uint8_t*>(decoded), size);
  FreeNcmp(&decoded);
  // For a demo, frames holds the number of recorded words.
  if (!ok || recording.words.size() != e.frames) Fail(e.name + ": the recording does not read back");
}

// The stage records are read the way the game reads them at start-up, all 45 from the bank file at once;
// each stage it holds then encodes to the very bytes written.
void CheckStageRecords(const std::string& folder, const BuiltBank& bank) {
  CommParamType record;
  if (!LoadStageInfo(record, folder.c_str())) Fail(bank.file + ": the game's stage reader refuses the bank");
  for (size_t i = 0; i < bank.entries.size(); ++i) {
    // Entry i must be stage i. Encoding again compares whatever the encoder writes without listing
    // the record's fields here.
    if (EncodeStageRecord(record.stages[i]) != bank.entries[i].bytes) {
      Fail(bank.entries[i].name + ": stage record does not read back");
    }
  }
}
}  // namespace

void VerifyBank(const std::string& folder, const BuiltBank& bank) {
  const std::string where = bank.file + ": ";
  if (bank.entries.size() != bank.tableRows) {
    Fail(where + std::to_string(bank.entries.size()) + " entries made for a table of " + std::to_string(bank.tableRows));
  }
  // The same file is loaded in both modes: full supplies the entry data, directory the byte
  // ranges, and their sizes must agree.
  NBNCtrl directory, full;
  if (!directory.Load(folder.c_str(), bank.file.c_str(), false) || !full.Load(folder.c_str(), bank.file.c_str(), true)) {
    Fail(where + "the bank reader refuses the file");
  }
  if (size_t(full.GetCount()) != bank.tableRows) {
    Fail(where + "holds " + std::to_string(full.GetCount()) + " entries, the table " + std::to_string(bank.tableRows));
  }
  for (size_t i = 0; i < bank.entries.size(); ++i) {
    const BankEntry& e = bank.entries[i];
    NBNEntryData d;
    NBNEntryRange r;
    // The order matters: d and r are used only after both calls succeed. Given both ends,
    // std::equal also fails on a difference in length.
    if (!full.GetEntry(&d, int32_t(i)) || !directory.GetEntryRange(&r, int32_t(i)) || d.size != r.size ||
        !std::equal(e.bytes.begin(), e.bytes.end(), d.data, d.data + d.size)) {
      Fail(where + "entry " + std::to_string(i) + " (" + e.name + ") does not read back");
    }
    switch (e.kind) {
      case EntryKind::SoundEffect: CheckSoundEffect(e, d); break;
      case EntryKind::Music: {
        // The game streams music from the entry's byte range of the file, so that is what is read.
        uint8_t* bytes = nullptr;
        uint32_t size = 0;
        // LoadBankEntry is given just the file name, so the folder has to be set first.
        SetBankDataDir(folder.c_str());
        if (!LoadBankEntry(&bytes, bank.file.c_str(), int32_t(i), &size)) Fail(e.name + ": byte range unreadable");
        CheckMusic(e, bytes, size);
        // The buffer is the caller's to free.
        delete[] bytes;
        break;
      }
      case EntryKind::Record: break;  // all at once below
      case EntryKind::Map: CheckStageMap(e, d); break;
      case EntryKind::Demo: CheckDemo(e, d); break;
      // Such an entry gets no check beyond the byte comparison above.
      case EntryKind::Unread: break;
      case EntryKind::Image:
      case EntryKind::Animation: CheckPicture(e, d); break;
    }
  }
  // The first entry's kind stands for the whole bank: if it is a record, every entry is compared
  // as a stage.
  if (!bank.entries.empty() && bank.entries[0].kind == EntryKind::Record) CheckStageRecords(folder, bank);
}
