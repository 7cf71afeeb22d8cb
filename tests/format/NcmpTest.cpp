/*
 * Exercises DecodeNcmp and FreeNcmp with containers from two sources: hand-built ones from Coded,
 * whose header can be made to disagree with the stream, and ones from the encoders, which must
 * decode back to what went in. Decode is the usual way in: it runs the decoder, collects the
 * output and checks the buffer pointer after a failure and after the release. Tests about the out
 * parameters or about allocation call DecodeNcmp directly instead. The picture tests also pass the
 * decoded bytes to DecodeFrames, so the result has to be a usable image as well as equal bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "../support/AllocationWatch.h"
#include "FormatTestUtil.h"
#include "Format/Ncmp/NcmpDecode.h"
#include "ImageEncode.h"
#include "NcmpEncode.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The header takes 20 bytes, little-endian: magic at 0, version at 4, decoded size at 8, stream
// size at 12, element width at 16, parameter at 18. The parameter is the escape for NCRL and the
// window length in elements for NCLZ. The stream size is taken from the stream itself, so a test
// that wants it wrong has to alter the finished container.
Bytes Coded(const char* magic, uint32_t version, uint32_t decoded, uint16_t width, uint16_t parameter,
            const Bytes& stream) {
  Bytes c(magic, magic + 4);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) c.push_back(uint8_t(v >> (8 * i)));
  };
  u32(version), u32(decoded), u32(uint32_t(stream.size()));
  c.push_back(uint8_t(width)), c.push_back(uint8_t(width >> 8));
  c.push_back(uint8_t(parameter)), c.push_back(uint8_t(parameter >> 8));
  c.insert(c.end(), stream.begin(), stream.end());
  return c;
}

// Decodes through an exact-length copy; false and no buffer when decoding fails.
bool Decode(const Bytes& container, Bytes& out) {
  ExactBuffer data(container);
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!DecodeNcmp(&buffer, &size, data.Data(), data.Size())) {
    // The pointer went in as null, so a failure that leaves anything else here has handed out a
    // buffer nobody would release.
    EXPECT_EQ(buffer, nullptr);
    return false;
  }
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  // The copy has to come before FreeNcmp, after which the bytes are gone and the pointer is
  // expected to be null again.
  out.assign(p, p + size);
  FreeNcmp(&buffer);
  EXPECT_EQ(buffer, nullptr);
  return true;
}

// One row of a table, used for both accepted and refused containers. Refused rows leave expected
// empty and their test does not read it.
struct DecodeCase {
  const char* what;
  Bytes container;
  Bytes expected;
};

// In the first case FF 41 05 gives five bytes of 41, 42 stands for itself, and FF FF is a single
// FF without a count: 7 bytes. In the 32-bit case the escape is 0000FFFF, so 00 00 FF FF
// (FFFF0000) is a plain element while FF FF 00 00 starts a run. The LZ triple 00 02 65 copies two
// elements from the start of the 4-element window, then appends 65. The nines in the empty stored
// container show that its second field does not matter.
TEST(Ncmp, DecodesTheWorkedExamples) {
  const DecodeCase cases[] = {
      {"run-length bytes with an escaped escape", Coded("NCRL", 1, 7, 1, 0xFF, {0xFF, 0x41, 0x05, 0x42, 0xFF, 0xFF}),
       {0x41, 0x41, 0x41, 0x41, 0x41, 0x42, 0xFF}},
      {"run-length 16-bit elements", Coded("NCRL", 1, 6, 2, 0x0000, {0x00, 0x00, 0x34, 0x12, 0x03}),
       {0x34, 0x12, 0x34, 0x12, 0x34, 0x12}},
      {"a run of count 0 writes nothing", Coded("NCRL", 1, 1, 1, 0xFF, {0xFF, 0x41, 0x00, 0x42}), {0x42}},
      {"32-bit elements compare with the escape widened by zeros",
       Coded("NCRL", 1, 12, 4, 0xFFFF,
             {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0x02}),
       {0x00, 0x00, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}},
      {"LZ copy from the window", Coded("NCLZ", 1, 7, 1, 4, {0x61, 0x62, 0x63, 0x64, 0x00, 0x02, 0x65}),
       {0x61, 0x62, 0x63, 0x64, 0x61, 0x62, 0x65}},
      {"LZ literal prefix alone", Coded("NCLZ", 1, 4, 1, 4, {0x61, 0x62, 0x63, 0x64}), {0x61, 0x62, 0x63, 0x64}},
      {"stored, empty", {'N', 'C', 'N', 'C', 9, 9, 9, 9, 0, 0, 0, 0}, {}},
      {"stored", {'N', 'C', 'N', 'C', 0, 0, 0, 0, 2, 0, 0, 0, 0xAB, 0xCD}, {0xAB, 0xCD}},
  };
  for (const DecodeCase& c : cases) {
    Bytes out;
    EXPECT_TRUE(Decode(c.container, out)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// Where possible the other fields agree, so that the named rule is what refuses. The copy with
// offset 3 and length 3 reaches 6 in a window of 4, yet its decoded size of 8 is just what 4 + 3 +
// 1 elements would need.
TEST(Ncmp, RefusesBadContainers) {
  const DecodeCase cases[] = {
      {"version 2", Coded("NCRL", 2, 1, 1, 0xFF, {0x41}), {}},
      {"element width 3", Coded("NCRL", 1, 3, 3, 0xFF, {1, 2, 3}), {}},
      {"LZ copy reaching past the output written so far (offset + length > window)",
       Coded("NCLZ", 1, 8, 1, 4, {0x61, 0x62, 0x63, 0x64, 0x03, 0x03, 0x65}), {}},
      {"LZ copy longer than the decoded size", Coded("NCLZ", 1, 6, 1, 4, {1, 2, 3, 4, 0x00, 0x04, 5}), {}},
      {"LZ window longer than the stream", Coded("NCLZ", 1, 8, 1, 8, {1, 2, 3, 4}), {}},
      {"LZ triple cut short", Coded("NCLZ", 1, 7, 2, 1, {1, 0, 0, 1}), {}},
      {"run longer than the decoded size", Coded("NCRL", 1, 4, 1, 0xFF, {0xFF, 0x41, 0x05}), {}},
      {"stream that leaves the buffer short", Coded("NCRL", 1, 8, 1, 0xFF, {0x41, 0x42}), {}},
      {"escape at the end of the stream", Coded("NCRL", 1, 1, 1, 0xFF, {0x41, 0xFF}), {}},
      {"run without its count", Coded("NCRL", 1, 5, 1, 0xFF, {0xFF, 0x41}), {}},
      {"partial element", Coded("NCRL", 1, 2, 2, 0, {0x41}), {}},
      {"header promising far more than the stream can give", Coded("NCRL", 1, 0x7FFFFFFF, 1, 0xFF, {0x41}), {}},
      {"stored size past the container", {'N', 'C', 'N', 'C', 0, 0, 0, 0, 3, 0, 0, 0, 0xAB, 0xCD}, {}},
  };
  for (const DecodeCase& c : cases) {
    Bytes out;
    EXPECT_FALSE(Decode(c.container, out)) << c.what;
  }
  // The encoded size is checked against the container: drop the last stream byte but keep the header.
  Bytes cut = Coded("NCRL", 1, 1, 1, 0xFF, {0x41});
  // Coded has already written a stream size of 1, and only the 20 header bytes remain after this.
  cut.pop_back();
  Bytes out;
  EXPECT_FALSE(Decode(cut, out));
}

// An LZ copy may end right at the write position (offset + length = window) but not one element past
// it, where nothing is written yet; at every element width.
TEST(Ncmp, AnLzCopyEndsAtTheWritePositionAtTheLatest) {
  // Offset 4 with length 0 is accepted because it ends at the window's end. Offset 5 with length 0
  // is refused although it would copy nothing, so the bound applies to empty copies too.
  const struct {
    // Both count elements, not bytes, and take one byte each in the stream at every width.
    uint8_t offset, length;
    Bytes elements;  // the decoded elements; none when refused
  } cases[] = {
      {0, 4, {1, 2, 3, 4, 1, 2, 3, 4, 9}},
      {1, 3, {1, 2, 3, 4, 2, 3, 4, 9}},
      {4, 0, {1, 2, 3, 4, 9}},
      {2, 3, {}},
      {1, 4, {}},
      {5, 0, {}},
  };
  for (uint16_t width : {1, 2, 4}) {
    // Element e is width bytes of value e: the window 1, 2, 3, 4, then the triple with the literal 9.
    auto elements = [&](const Bytes& values) {
      Bytes bytes;
      for (uint8_t v : values) bytes.insert(bytes.end(), width, v);
      return bytes;
    };
    for (const auto& c : cases) {
      Bytes stream = elements({1, 2, 3, 4});
      stream.insert(stream.end(), {c.offset, c.length});
      const Bytes literal = elements({9});
      stream.insert(stream.end(), literal.begin(), literal.end());
      // Window, copy and literal together: offset 1 with length 3 at width 2 gives (4 + 3 + 1) * 2
      // = 16 bytes. Refused cases get the matching size as well, so a wrong total cannot be what
      // refuses them.
      const uint32_t decoded = (4u + c.length + 1u) * width;
      Bytes out;
      const bool ok = Decode(Coded("NCLZ", 1, decoded, width, 4, stream), out);
      EXPECT_EQ(ok, !c.elements.empty()) << "width " << width << " offset " << int(c.offset) << " length "
                                         << int(c.length);
      if (ok) {
        EXPECT_EQ(out, elements(c.elements)) << "width " << width << " offset " << int(c.offset);
      }
    }
  }
}

// The streams that decode to the most each coding can give: runs of 255 elements (escape, element, count)
// and a plain element; LZ's window of 255 elements, then triples that copy 255 and add a literal.
TEST(Ncmp, TheLargestOutputOfEveryCodingDecodesAndOneByteMoreIsRefused) {
  for (uint16_t width : {1, 2, 4}) {
    const Bytes element(width, 0x41);
    Bytes escape(width, 0xFF);
    for (size_t i = 2; i < width; ++i) escape[i] = 0;  // a 32-bit element compares with the escape widened
    Bytes runs;
    for (int k = 0; k < 40; ++k) {
      runs.insert(runs.end(), escape.begin(), escape.end());
      runs.insert(runs.end(), element.begin(), element.end());
      runs.push_back(255);
    }
    runs.insert(runs.end(), element.begin(), element.end());
    Bytes lz(255 * width, 0x41);
    for (int k = 0; k < 40; ++k) {
      lz.insert(lz.end(), {0, 255});
      lz.insert(lz.end(), element.begin(), element.end());
    }
    // Each run gives 255 elements and each triple 255 copied ones plus its literal, so the totals
    // are 10201 and 10495 elements, or 40804 and 41980 bytes at width 4.
    const uint32_t runsOut = (40 * 255 + 1) * width;
    const uint32_t lzOut = (255 + 40 * 256) * width;
    Bytes out;
    // The parameter is 0xFFFF at width 1 too, where the stream marks a run with a lone FF, so only
    // its low byte may count there.
    EXPECT_TRUE(Decode(Coded("NCRL", 1, runsOut, width, 0xFFFF, runs), out)) << width;
    EXPECT_EQ(out, Bytes(runsOut, 0x41));
    EXPECT_TRUE(Decode(Coded("NCLZ", 1, lzOut, width, 255, lz), out)) << width;
    EXPECT_EQ(out, Bytes(lzOut, 0x41));
    // At width 1 this is exactly one element too many. At widths 2 and 4 the size is also no
    // longer a whole number of elements.
    EXPECT_FALSE(Decode(Coded("NCRL", 1, runsOut + 1, width, 0xFFFF, runs), out)) << width;
    EXPECT_FALSE(Decode(Coded("NCLZ", 1, lzOut + 1, width, 255, lz), out)) << width;
  }
}

TEST(Ncmp, APromiseBeyondTheCodingIsRefusedBeforeAllocating) {
  // 1 MiB of garbage promising 172 and 256 times its size: more than either coding can give at any width.
  Bytes garbage(1 << 20);
  // A fixed start value makes the garbage the same on every run.
  uint32_t state = 1;
  for (uint8_t& b : garbage) b = uint8_t((state = state * 214013 + 2531011) >> 16);
  for (const char* magic : {"NCRL", "NCLZ"}) {
    // At width 4 a run turns 9 bytes into 1020, about 113 times, and a triple turns 6 into 1024,
    // just under 171 times. 172 is therefore the first whole step beyond both. 256 times 1 MiB is
    // 2^28 and still fits the 32-bit size field.
    for (uint32_t times : {172u, 256u}) {
      const ExactBuffer data(Coded(magic, 1, uint32_t(garbage.size()) * times, 4, 255, garbage));
      void* buffer = nullptr;
      uint32_t size = 0;
      // Created after data, so that the container's own megabyte is allocated before the watch
      // begins.
      const AllocationWatch watch;
      EXPECT_FALSE(DecodeNcmp(&buffer, &size, data.Data(), data.Size())) << magic << times;
      // Where allocations cannot be watched, the refusal alone is checked.
      if (AllocationWatch::Available()) {
        EXPECT_LT(watch.PeakBytes(), 4096u) << magic << times;
      }
    }
  }
}

TEST(Ncmp, UnknownMagicLeavesTheOutputsAlone) {
  const Bytes container = {'N', 'C', 'X', 'X', 0, 0, 0, 0, 0, 0, 0, 0};
  int marker = 0;
  // A non-null start value shows whether the call touches the pointer, which the null used in
  // Decode could not. It points at a local variable and must not reach FreeNcmp, hence the
  // separate pointer below.
  void* buffer = &marker;
  uint32_t size = 77;
  EXPECT_FALSE(DecodeNcmp(&buffer, &size, container.data(), uint32_t(container.size())));
  EXPECT_EQ(buffer, &marker);
  EXPECT_EQ(size, 77u);
  // Null data is refused even with a size that claims 12 bytes.
  EXPECT_FALSE(DecodeNcmp(&buffer, &size, nullptr, 12));
  void* none = nullptr;
  // Releasing a null buffer and passing no pointer at all must both return quietly.
  FreeNcmp(&none);
  FreeNcmp(nullptr);
}

// Lengths 1 and 3001 are not multiples of 2 or 4, yet the output must equal the input without
// padding at every width.
TEST(Ncmp, EveryKindAndWidthRoundTrips) {
  std::mt19937 random(7);
  std::vector<std::pair<const char*, Bytes>> samples;
  samples.push_back({"empty", {}});
  samples.push_back({"one byte", {0x5A}});
  Bytes noise(3001);
  for (auto& b : noise) b = uint8_t(random());
  samples.push_back({"noise of odd length", noise});
  Bytes runs;
  // The value changes every 300 bytes, so a run is longer than the 255 that a one-byte count can
  // hold and has to be split at width 1.
  for (int i = 0; i < 4000; ++i) runs.push_back(uint8_t((i / 300) * 17));
  samples.push_back({"long runs", runs});
  Bytes allValues;
  for (int r = 0; r < 3; ++r)
    for (int v = 0; v < 256; ++v) allValues.push_back(uint8_t(v));  // leaves no byte free for the escape
  samples.push_back({"every byte value", allValues});
  Bytes repeats;
  // The text has 13 characters, a period that is no multiple of 2 or 4, so wider elements repeat
  // only after several rounds.
  for (int i = 0; i < 5000; ++i) repeats.push_back(uint8_t("tile map row "[i % 13]));
  samples.push_back({"repeating text", repeats});

  for (NcmpKind kind : {NcmpKind::Stored, NcmpKind::RunLength, NcmpKind::Lz})
    for (uint32_t width : {1u, 2u, 4u})
      for (const auto& sample : samples) {
        const Bytes container = EncodeNcmp(sample.second, kind, width);
        Bytes out;
        EXPECT_TRUE(Decode(container, out)) << sample.first << " kind " << int(kind) << " width " << width;
        EXPECT_EQ(out, sample.second) << sample.first << " kind " << int(kind) << " width " << width;
      }
  // Compression does compress what repeats.
  EXPECT_LT(EncodeNcmp(runs, NcmpKind::RunLength).size(), runs.size() / 10);
  EXPECT_LT(EncodeNcmp(repeats, NcmpKind::Lz).size(), repeats.size() / 10);
}

TEST(Ncmp, CompressedImageDecodesToALoadableBitmap) {
  std::vector<uint32_t> argb(20 * 10);
  // The largest value is 199 * 977 = 194423, well within 24 bits, so the alpha byte stays FF.
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | uint32_t(i * 977);
  for (NcmpKind kind : {NcmpKind::Stored, NcmpKind::RunLength, NcmpKind::Lz}) {
    Bytes image;
    ASSERT_TRUE(Decode(EncodeNcmp(20, 10, argb.data(), kind), image));
    ASSERT_EQ(image[0], 'B');
    const auto frames = DecodeFrames(image);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], argb);
  }
}

// Pictures packed by pixel: flat colour shrinks to a small part whatever the header's length, the result is
// no larger than either coding, and it decodes to the same pixels.
TEST(Ncmp, ImagesArePackedByPixel) {
  std::vector<uint32_t> flat(96 * 64, 0xFF336699u);
  // The last index is 23 * 251 = 5773, below the 6144 pixels, so 24 different pixels are changed.
  for (size_t i = 0; i < 24; ++i) flat[i * 251 % flat.size()] = 0xFF000000u | uint32_t(i * 7919);  // some detail
  std::vector<uint32_t> noise(40 * 30);
  std::mt19937 random(5);
  for (auto& p : noise) p = random();
  struct Case {
    const char* name;
    Bytes image;
    uint16_t width;
    bool flat;
  } cases[] = {
      {"32-bit BMP (54-byte header)", EncodeBmp(96, 64, flat.data(), 32), 4, true},
      {"NDDS of two A8R8G8B8 frames", EncodeNdds({NddsFromArgb(96, 32, flat.data()), NddsFromArgb(96, 32, flat.data())}),
       4, true},
      {"32-bit BMP of noise", EncodeBmp(40, 30, noise.data(), 32), 4, false},
      {"24-bit BMP", EncodeBmp(96, 64, flat.data(), 24), 1, true},
  };
  for (const Case& c : cases) {
    const Bytes packed = EncodeNcmpImage(c.image);
    // Guards the reads of bytes 16 and 17, which hold the element width.
    ASSERT_GE(packed.size(), 20u) << c.name;
    EXPECT_EQ(packed[16] | packed[17] << 8, c.width) << c.name;
    if (c.flat) {
      EXPECT_LT(packed.size(), c.image.size() / 10) << c.name;
    }
    Bytes padded = c.image;
    // Rounds up to whole elements: the 96 x 64 BMP has 54 + 24576 = 24630 bytes and becomes 24632
    // at width 4. The packed image decodes to this padded form, so the size limits and the output
    // are compared with it, not with the original.
    padded.resize((padded.size() + c.width - 1) / c.width * c.width, 0);
    EXPECT_LE(packed.size(), EncodeNcmp(padded, NcmpKind::RunLength, c.width).size()) << c.name;
    EXPECT_LE(packed.size(), EncodeNcmp(padded, NcmpKind::Lz, c.width).size()) << c.name;
    Bytes out;
    ASSERT_TRUE(Decode(packed, out)) << c.name;
    EXPECT_EQ(out, padded) << c.name;
    EXPECT_EQ(NcmpDecodedSize(packed), padded.size()) << c.name;
    // Compared with the unpadded image, to show that the added zeros do not change the pixels.
    EXPECT_EQ(DecodeFrames(out), DecodeFrames(c.image)) << c.name;
  }
}

}  // namespace
