// "demo.nbn": the title's three demonstrations, recorded on the first stage (map position 0): walking
// right with jumps and sword swings, each with its own seed, rhythm and length.
#include "Banks.h"
#include "GameMainRules.h"
#include "NcmpEncode.h"

namespace {
enum { kLeft = 0, kRight = 1, kDown = 3, kAttack = 4, kJump = 6 };  // offsets from the first recorded key

struct DemoPlan {
  uint32_t seed;
  uint32_t frames;
  uint32_t jumpEvery;    // a jump held for 20 frames every so many frames
  uint32_t attackEvery;  // a swing every so many frames
  uint32_t turnEvery;    // walks left for 30 frames every so many frames (0 never)
};

std::vector<uint8_t> Record(const DemoPlan& plan) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](uint32_t w) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
  };
  put(plan.seed);
  DemoKeyState previous[kDemoKeyCount] = {};
  for (uint32_t f = 0; f < plan.frames; ++f) {
    DemoKeyState keys[kDemoKeyCount] = {};
    const bool left = plan.turnEvery && f % plan.turnEvery < 30;
    keys[left ? kLeft : kRight].held = 1;
    keys[kJump].held = f % plan.jumpEvery < 20;
    keys[kAttack].held = f % plan.attackEvery == 0;
    keys[kDown].held = f % 240 >= 200 && f % 240 < 210;
    for (int k = 0; k < kDemoKeyCount; ++k) {
      keys[k].pushed = keys[k].held && !previous[k].held;
      keys[k].repeat = keys[k].pushed;
      previous[k] = keys[k];
    }
    put(EncodeDemoWord(keys));
  }
  return bytes;
}
}  // namespace

BuiltBank BuildDemoBank() {
  static const DemoPlan kPlans[3] = {{0x5EED0001u, 900, 90, 45, 0}, {0x5EED0002u, 1200, 70, 30, 300},
                                     {0x5EED0003u, 1500, 120, 25, 200}};
  BuiltBank bank{"demo.nbn", 3, {}};
  for (int i = 0; i < 3; ++i) {
    BankEntry e(EntryKind::Demo, "DEMO_" + std::to_string(i + 1));
    e.bytes = EncodeNcmp(Record(kPlans[i]), NcmpKind::Lz);
    e.frames = kPlans[i].frames;
    bank.entries.push_back(std::move(e));
  }
  return bank;
}
