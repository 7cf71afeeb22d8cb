/*
 * Checks that animation banks are read correctly from their encoded bytes, and that NAniCtrl
 * registers, finds and removes them by name and group. A test describes a bank as a NaniImage,
 * often Sample() with one change, EncodeNani turns it into bytes, and Load() hands the controller
 * a copy of exactly that length. Initialize comes before the lookups, because Find returns null
 * until it has run. The last test loads large and randomly changed banks and holds the peak memory
 * to ten times the file size.
 */
#include <gtest/gtest.h>

#include "../support/AllocationWatch.h"
#include "FormatTestUtil.h"
#include "Format/Anim/NAniCtrl.h"
#include "MapAnimEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The copy is freed on return, yet the tests go on reading names, rectangles and frames from the
// bank, so the bank must keep its own data and no pointer into the image.
bool Load(NAniCtrl& ctrl, const char* name, const Bytes& image, int32_t group = 3) {
  ExactBuffer data(image);
  return ctrl.Load(group, name, data.Data(), data.Size());
}

bool SameRect(const NAniRect& a, const NAniRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Two cells: cell 0 with "ATCK" (1 rectangle), "DAMG" (2), a second "ATCK" and an empty group; two
// animations.
NaniImage Sample() {
  NaniImage b;
  NaniCell c0;
  c0.imageIndex = 4;
  c0.rect = {1, 2, 33, 34};
  c0.groups = {{"ATCK", {{0, 0, 32, 8}}},
               {"DAMG", {{1, 1, 2, 2}, {3, 3, 4, 4}}},
               {"ATCK", {{9, 9, 9, 9}}},
               {"XXXX", {}}};
  NaniCell c1;
  c1.imageIndex = 5;
  c1.rect = {0, 0, 16, 16};
  c1.groups = {{"AB", {{5, 6, 7, 8}}}};
  b.cells = {c0, c1};
  // A frame is a cell index and a tick count. The first animation lasts 3 + 0 + 2 = 5 ticks and
  // does not loop; the second loops over 10.
  b.animations = {{false, {{0, 3}, {1, 0}, {0, 2}}}, {true, {{1, 10}}}};
  return b;
}

TEST(NAni, Version1CellsGroupsAndAnimations) {
  NAniCtrl ctrl;
  ASSERT_TRUE(ctrl.Initialize());
  ASSERT_TRUE(Load(ctrl, "bank", EncodeNani(Sample()), 7));
  const NAniBankCtrlType* bank = ctrl.Find("bank");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->version, 1);
  EXPECT_EQ(bank->group, 7);
  ASSERT_EQ(bank->CellCount(), 2);
  const NAniEntryType& c0 = bank->cells[0];
  EXPECT_EQ(c0.imageIndex, 4);
  EXPECT_TRUE(SameRect(c0.rect, {1, 2, 33, 34}));
  // The first group of a name stays; a group without rectangles has no name and is not registered.
  ASSERT_EQ(c0.HitGroups().size(), 2u);
  const NAniHitDataType* attack = c0.FindHitGroup("ATCK");
  ASSERT_NE(attack, nullptr);
  // Both ATCK groups hold one rectangle, so the count cannot tell which was kept. The coordinates
  // can: {0, 0, 32, 8} belongs to the first, {9, 9, 9, 9} to the second.
  ASSERT_EQ(attack->rects.size(), 1u);
  EXPECT_TRUE(SameRect(attack->rects[0], {0, 0, 32, 8}));
  ASSERT_NE(c0.FindHitGroup("DAMG"), nullptr);
  EXPECT_EQ(c0.FindHitGroup("DAMG")->rects.size(), 2u);
  EXPECT_EQ(c0.FindHitGroup("XXXX"), nullptr);
  // A name shorter than four characters ends at its first zero byte.
  EXPECT_NE(bank->cells[1].FindHitGroup("AB"), nullptr);

  ASSERT_EQ(bank->AnimationCount(), 2);
  const NAniBankType& a0 = bank->animations[0];
  EXPECT_FALSE(a0.loop);
  EXPECT_EQ(a0.totalTicks, 5);
  // The frame of 0 ticks stays in the list although it adds nothing to the total, so frame indices
  // match the file.
  ASSERT_EQ(a0.frames.size(), 3u);
  EXPECT_EQ(a0.frames[1].cellIndex, 1);
  EXPECT_EQ(a0.frames[1].ticks, 0);
  EXPECT_TRUE(bank->animations[1].loop);
  EXPECT_EQ(bank->animations[1].totalTicks, 10);
}

TEST(NAni, Version2CellsCoverWholeImages) {
  NaniImage b;
  b.version = 2;
  // The size is given once for the bank and the cells set no rectangle or image index. The loader
  // derives both: cell i covers {0, 0, 48, 64} of image i.
  b.width = 48, b.height = 64;
  b.cells.resize(3);
  b.cells[2].groups = {{"DAMG", {{4, 4, 44, 60}}}};
  NaniAnimation a;
  a.loop = true;
  a.frames = {{0, 1}, {1, 1}, {2, 1}};
  b.animations = {a};
  Bytes image = EncodeNani(b);
  // The only animation ends the image. Its 3 frames of two 4-byte values take 24 bytes, so the
  // 4-byte loop value before them starts 28 bytes from the end.
  image[image.size() - 4 * 2 * 3 - 4] = 7;  // a loop value of 7 loops too
  NAniCtrl ctrl;
  ctrl.Initialize();
  ASSERT_TRUE(Load(ctrl, "v2", image));
  const NAniBankCtrlType* bank = ctrl.Find("v2");
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->CellCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(SameRect(bank->cells[i].rect, {0, 0, 48, 64}));
    EXPECT_EQ(bank->cells[i].imageIndex, i);
  }
  EXPECT_NE(bank->cells[2].FindHitGroup("DAMG"), nullptr);
  EXPECT_TRUE(bank->animations[0].loop);
}

TEST(NAni, BankWithoutAnimationsLoads) {
  NaniImage b = Sample();
  // A bank may have no animations at all, while an animation that is present but has no frames is
  // refused, as RefusesBadImages checks.
  b.animations.clear();
  NAniCtrl ctrl;
  ctrl.Initialize();
  ASSERT_TRUE(Load(ctrl, "still", EncodeNani(b)));
  EXPECT_EQ(ctrl.Find("still")->AnimationCount(), 0);
}

TEST(NAni, RefusesBadImages) {
  // Starts from a fresh Sample() on each call, so a case carries its own change and none from the
  // cases before it.
  auto with = [](auto change) {
    NaniImage b = Sample();
    change(b);
    return EncodeNani(b);
  };
  Bytes badMagic = EncodeNani(Sample());
  badMagic[2] = 'M';
  struct Case {
    const char* what;
    Bytes image;
  };
  // The limits are hit exactly: Sample() has cells 0 and 1, so cell 2 is the first bad index, and
  // 0x7FFFFFFF + 1 ticks is 2^31, one more than an int32_t holds.
  const Case cases[] = {
      {"bad magic", badMagic},
      {"version 3", with([](NaniImage& b) { b.version = 3; })},
      {"frame naming a cell past the count", with([](NaniImage& b) { b.animations[1].frames[0].cell = 2; })},
      {"frame naming a cell of a bank without cells",
       with([](NaniImage& b) {
         b.cells.clear();
       })},
      {"animation without frames", with([](NaniImage& b) { b.animations[1].frames.clear(); })},
      {"ticks past what an i32 holds",
       with([](NaniImage& b) { b.animations[1].frames = {{0, 0x7FFFFFFF}, {1, 1}}; })},
      {"a single frame of 2^31 ticks", with([](NaniImage& b) { b.animations[0].frames[0].ticks = 0x80000000u; })},
      {"no bytes", {}},
  };
  NAniCtrl ctrl;
  ctrl.Initialize();
  // The cases share a controller and a name. A bank left behind by one refusal would make the next
  // Load fail as a duplicate, whatever its image, so Find has to show that nothing was registered.
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(ctrl, "bad", c.image)) << c.what;
    EXPECT_EQ(ctrl.Find("bad"), nullptr) << c.what;
  }
  // Counts far beyond the image are refused without allocating for them.
  Bytes hugeCount = EncodeNani(Sample());
  // Bytes 8 to 11 now read as 0x7FFFFFFF, lowest byte first.
  hugeCount[8] = 0xFF, hugeCount[9] = 0xFF, hugeCount[10] = 0xFF, hugeCount[11] = 0x7F;
  EXPECT_FALSE(Load(ctrl, "bad", hugeCount));
  EXPECT_FALSE(ctrl.Load(0, nullptr, hugeCount.data(), uint32_t(hugeCount.size())));
  EXPECT_FALSE(ctrl.Load(0, "bad", nullptr, 10));
}

TEST(NAni, RegistryByNameAndGroup) {
  const Bytes image = EncodeNani(Sample());
  NAniCtrl ctrl;
  // Load works before Initialize; lookups and removals need it.
  ASSERT_TRUE(Load(ctrl, "early", image));
  EXPECT_EQ(ctrl.Find("early"), nullptr);
  EXPECT_FALSE(ctrl.Remove("early"));
  ASSERT_TRUE(ctrl.Initialize());
  EXPECT_EQ(ctrl.Find("early"), nullptr);  // Initialize clears

  ASSERT_TRUE(Load(ctrl, "A", image, 3));
  NaniImage other = Sample();
  other.cells[0].imageIndex = 99;
  // A name already in use is refused rather than replaced: imageIndex stays 4 and does not become
  // 99.
  EXPECT_FALSE(Load(ctrl, "A", EncodeNani(other), 3));
  EXPECT_EQ(ctrl.Find("A")->cells[0].imageIndex, 4);
  ASSERT_TRUE(Load(ctrl, "B", image, 4));
  ASSERT_TRUE(Load(ctrl, "C", image, 3));

  // Removing an unknown name counts as success, so callers need not check first; a null name or a
  // controller not yet initialized gives false.
  EXPECT_TRUE(ctrl.Remove("nothing"));
  EXPECT_EQ(ctrl.Find("nothing"), nullptr);
  EXPECT_FALSE(ctrl.Remove(nullptr));
  EXPECT_EQ(ctrl.Find(nullptr), nullptr);

  // A and C were loaded into group 3 and go together; B, in group 4, stays.
  ctrl.RemoveGroup(3);
  EXPECT_EQ(ctrl.Find("A"), nullptr);
  EXPECT_EQ(ctrl.Find("C"), nullptr);
  EXPECT_NE(ctrl.Find("B"), nullptr);
  EXPECT_TRUE(ctrl.Remove("B"));
  EXPECT_EQ(ctrl.Find("B"), nullptr);
  // Group 3 was emptied above and still takes new banks.
  ASSERT_TRUE(Load(ctrl, "D", image));
  ctrl.Clear();
  EXPECT_EQ(ctrl.Find("D"), nullptr);
}

}  // namespace

// What a loaded bank holds grows with what its file holds: the densest kinds of bank, each about 256 KiB,
// and seeded mutations of them, peak within ten times their size while they load.
TEST(NAni, MemoryGrowsWithinTenTimesTheFile) {
  if (!AllocationWatch::Available()) {
    GTEST_SKIP() << "only the sanitizers' allocator reports allocations";
  }
  const uint32_t n = 1u << 16;
  std::vector<std::pair<const char*, NaniImage>> dense(5);
  dense[0].first = "version 2, cells without groups";
  dense[0].second.version = 2, dense[0].second.width = 48, dense[0].second.height = 64;
  dense[0].second.cells.resize(n);
  dense[1].first = "version 2, one group of one rectangle a cell";
  dense[1].second = dense[0].second;
  for (NaniCell& c : dense[1].second.cells) c.groups = {{"DAMG", {{1, 2, 3, 4}}}};
  dense[2].first = "version 1, bare cells";
  dense[2].second.cells.resize(n / 4);
  dense[3].first = "one cell of many groups, many of them repeating a name";
  dense[3].second.cells.resize(1);
  // A name is one letter and a number below 1000, so it fits the format's four characters: g = 5
  // gives F2, g = 2027 gives Z13.
  for (uint32_t g = 0; g < n / 4; ++g)
    dense[3].second.cells[0].groups.push_back({std::string(1, char('A' + g % 26)) + std::to_string(g / 2 % 1000), {{0, 0, 1, 1}}});
  dense[4].first = "animations of one frame";
  dense[4].second.cells.resize(1);
  dense[4].second.animations.assign(n / 4, {true, {{0, 1}}});

  // The fixed seed makes failures repeatable. The generator returns the upper 16 bits of its
  // state: 7 x 214013 + 2531011 = 4029102, shifted right by 16, gives 61 first.
  uint32_t state = 7;
  double worst = 0;
  const auto next = [&state] { return (state = state * 214013 + 2531011) >> 16; };
  for (const auto& kind : dense) {
    const Bytes image = EncodeNani(kind.second);
    for (int mutation = 0; mutation <= 20; ++mutation) {
      // Two 16-bit draws are joined for the offset, since one reaches only 65,536 positions and
      // the banks are larger. The 12 header bytes are left alone, so mutations get past the first
      // checks and reach the cells and animations.
      Bytes bytes = image;
      // Mutation 0 is the bank as made; the others change a few bytes past the header.
      for (int k = 0; mutation > 0 && k < 8; ++k) bytes[12 + ((next() << 16) ^ next()) % (bytes.size() - 12)] = uint8_t(next());
      // The input copy and the initialized controller are made before the watch starts, so that
      // the peak reflects Load and not the test's own buffers.
      const ExactBuffer data(bytes);
      NAniCtrl ctrl;
      ctrl.Initialize();
      size_t peak = 0;
      bool loaded = false;
      {
        const AllocationWatch watch;
        loaded = ctrl.Load(0, "b", data.Data(), data.Size());
        peak = watch.PeakBytes();
      }
      // A changed bank may load or be refused, and either is fine; only the untouched one has to
      // load. The memory limit below applies in both outcomes.
      if (mutation == 0) {
        EXPECT_TRUE(loaded) << kind.first;
      }
      worst = std::max(worst, double(peak) / double(bytes.size()));
      EXPECT_LE(peak, 10u * bytes.size()) << kind.first << ", mutation " << mutation << ": " << peak << " bytes for a "
                                          << bytes.size() << "-byte file";
    }
  }
  std::printf("largest peak while loading: %.1f times the file\n", worst);
}
