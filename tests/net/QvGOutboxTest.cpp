#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QvGOutbox.h"

using Bytes = std::vector<uint8_t>;

namespace {

// A framed message of size bytes in all, every payload byte mark.
QvGWire Wire(size_t size, uint8_t mark) {
  return QvGMakeWire([&](NOrgBuffers& out) {
    const Bytes payload(size - 2, mark);
    out.PokeArray8(payload.data(), static_cast<int>(payload.size()));
  });
}

// Everything the outbox holds, in the order it goes out, taken in pieces of at most step bytes.
Bytes Drain(QvGOutbox& outbox, size_t step) {
  Bytes out;
  size_t count = 0;
  while (const uint8_t* bytes = outbox.Head(count)) {
    const size_t taken = std::min(count, step);
    out.insert(out.end(), bytes, bytes + taken);
    outbox.Advance(taken);
  }
  return out;
}

constexpr size_t kLargest = 2 + kNOrgMaxPayload;

}  // namespace

TEST(QvGOutbox, MakeWireFramesThePayload) {
  const QvGWire wire = QvGMakeWire([](NOrgBuffers& out) { out.Poke16(static_cast<uint16_t>(0x1234)); });
  ASSERT_TRUE(wire);
  EXPECT_EQ(*wire, (Bytes{0x00, 0x02, 0x12, 0x34}));
  EXPECT_FALSE(QvGMakeWire([](NOrgBuffers&) {}));
}

// Queues wire for sender when it fits, as a poster does.
bool Offer(QvGOutbox& outbox, uint32_t sender, const QvGWire& wire) {
  if (!outbox.Fits(sender, wire)) return false;
  outbox.Put(sender, wire);
  return true;
}

constexpr size_t kLargestCost = kLargest + QvGOutbox::kEntryCost;

TEST(QvGOutbox, ASenderFillsOnlyItsOwnShare) {
  QvGOutbox outbox;
  // Sender 1 floods: two of the largest messages fill its share, the third must wait.
  EXPECT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x11)));
  EXPECT_TRUE(outbox.HasRoom(1));
  EXPECT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x12)));
  EXPECT_FALSE(Offer(outbox, 1, Wire(10, 0x13)));
  EXPECT_FALSE(outbox.HasRoom(1));
  EXPECT_EQ(outbox.Share(1), QvGOutbox::kShareBytes);
  // Others still get in behind it, each up to its own share.
  EXPECT_TRUE(Offer(outbox, 2, Wire(10, 0x21)));
  EXPECT_TRUE(Offer(outbox, 3, Wire(kLargest, 0x31)));
  EXPECT_EQ(outbox.Bytes(), QvGOutbox::kShareBytes + 10 + kLargestCost + QvGOutbox::kEntryCost);
}

TEST(QvGOutbox, AShareIsFreedOnlyWhenItsMessageIsWhollyOut) {
  QvGOutbox outbox;
  ASSERT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x11)));
  ASSERT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x12)));
  size_t count = 0;
  outbox.Head(count);
  outbox.Advance(count - 1);
  EXPECT_FALSE(Offer(outbox, 1, Wire(10, 0x13)));
  outbox.Advance(1);
  EXPECT_EQ(outbox.Share(1), kLargestCost);
  EXPECT_TRUE(Offer(outbox, 1, Wire(10, 0x13)));
}

TEST(QvGOutbox, ACrowdOfSendersCannotShutAnotherOutUpToTwiceTheTotal) {
  QvGOutbox outbox;
  // Thirty-two senders with one of the largest messages each fill the outbox to its total.
  for (uint32_t sender = 1; sender <= 32; ++sender) ASSERT_TRUE(Offer(outbox, sender, Wire(kLargest, 1)));
  ASSERT_EQ(outbox.Bytes(), QvGOutbox::kTotalBytes);
  // Past the total a sender with something waiting must wait, though its share has room; one with nothing
  // waiting gets one message in, until the outbox holds twice the total.
  EXPECT_FALSE(Offer(outbox, 1, Wire(10, 2)));
  EXPECT_TRUE(Offer(outbox, 1000, Wire(10, 3)));
  EXPECT_FALSE(Offer(outbox, 1000, Wire(10, 3)));
  uint32_t sender = 2000;
  while (Offer(outbox, sender, Wire(kLargest, 4))) ++sender;
  EXPECT_EQ(sender, 2000u + 31);
  EXPECT_LE(outbox.Bytes(), QvGOutbox::kCrowdBytes);
}

TEST(QvGOutbox, GatherCopiesTheMessagesInOrderAcrossTheirBounds) {
  QvGOutbox outbox;
  outbox.Put(1, Wire(5, 0xAA));
  outbox.Put(2, Wire(4, 0xBB));
  outbox.Advance(1);
  uint8_t out[7] = {};
  ASSERT_EQ(outbox.Gather(out, sizeof(out)), 7u);
  EXPECT_EQ(Bytes(out, out + 7), (Bytes{0x03, 0xAA, 0xAA, 0xAA, 0x00, 0x02, 0xBB}));
  outbox.Advance(7);
  EXPECT_EQ(outbox.Share(1), 0u);
  EXPECT_EQ(outbox.Share(2), 4 + QvGOutbox::kEntryCost);
}

TEST(QvGOutbox, MessagesGoOutWholeAndInOrderWhateverTheSteps) {
  for (size_t step : {size_t{1}, size_t{7}, size_t{100000}}) {
    QvGOutbox outbox;
    const QvGWire shared = Wire(5, 0xAA);
    ASSERT_TRUE(Offer(outbox, 2, shared));
    ASSERT_TRUE(Offer(outbox, 1, Wire(4, 0xBB)));
    ASSERT_TRUE(Offer(outbox, 2, Wire(3, 0xCC)));
    ASSERT_TRUE(Offer(outbox, 1, shared));
    EXPECT_EQ(Drain(outbox, step), (Bytes{0x00, 0x03, 0xAA, 0xAA, 0xAA, 0x00, 0x02, 0xBB, 0xBB, 0x00, 0x01, 0xCC,
                                          0x00, 0x03, 0xAA, 0xAA, 0xAA}))
        << "step " << step;
    EXPECT_TRUE(outbox.Empty());
    EXPECT_EQ(outbox.Bytes(), 0u);
    EXPECT_EQ(outbox.Share(1) + outbox.Share(2), 0u);
  }
}

TEST(QvGOutbox, ClearDropsEverything) {
  QvGOutbox outbox;
  ASSERT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x11)));
  ASSERT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x12)));
  outbox.Clear();
  size_t count = 1;
  EXPECT_EQ(outbox.Head(count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(Offer(outbox, 1, Wire(kLargest, 0x13)));
}
