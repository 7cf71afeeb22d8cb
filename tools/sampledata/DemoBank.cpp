// "demo.nbn": the title's three demonstrations on the first stage (map position 0). They are steered
// through the stage by tests/module/DemoRecorder.cpp, which writes DemoRecordings.inc; its README entry says
// how to remake them.
#include <string>
#include <vector>

#include "Banks.h"
#include "NcmpEncode.h"

namespace {
struct WordRun {
  uint32_t word;
  uint32_t frames;
};
struct Recording {
  uint32_t seed;
  std::vector<WordRun> runs;
};
const Recording kRecordings[3] = {
#include "DemoRecordings.inc"
};

// The decoded entry: the seed, then one little-endian word per frame.
std::vector<uint8_t> Bytes(const Recording& r, uint32_t* frames) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](uint32_t w) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
  };
  put(r.seed);
  *frames = 0;
  for (const WordRun& run : r.runs) {
    for (uint32_t f = 0; f < run.frames; ++f) put(run.word);
    *frames += run.frames;
  }
  return bytes;
}
}  // namespace

BuiltBank BuildDemoBank() {
  BuiltBank bank{"demo.nbn", 3, {}};
  for (int i = 0; i < 3; ++i) {
    BankEntry e(EntryKind::Demo, "DEMO_" + std::to_string(i + 1));
    e.bytes = EncodeNcmp(Bytes(kRecordings[i], &e.frames), NcmpKind::Lz);
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
