// The readers of the game's own files: the first byte picks the reader, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KeyConfig.h"
#include "SaveGame.h"
#include "StageFixture.h"

// The results are ignored, as the readers only have to survive any input. A first byte of 6 gives
// 6 % 4 = 2 and so picks ParseKeyConfigFile.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 4) {
    case 0: {
      StageRecord stage;
      ParseStageEntry(stage, body, static_cast<uint32_t>(length));
      break;
    }
    case 1: {
      // This reader gets two existing sets to fill, while ParseKeyConfigFile starts from an empty
      // list.
      std::vector<KeyConfigBindingSet> sets(2);
      ReadKeyConfigRecord(body, length, sets);
      break;
    }
    case 2: {
      std::vector<KeyConfigBindingSet> sets;
      ParseKeyConfigFile(body, length, sets);
      break;
    }
    default: {
      // Built once and shared by later inputs; the record is new each time and gets its stages
      // before the image is loaded into it.
      static const std::vector<std::vector<uint8_t>> bank = StageBank();
      CommParamType record;
      LoadStages(record, bank);
      LoadGameImage(record, body, static_cast<uint32_t>(length));
      break;
    }
  }
  return 0;
}
