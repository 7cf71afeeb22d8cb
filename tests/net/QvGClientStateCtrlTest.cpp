// The room's registry when memory runs out in the middle of a join: the join is refused and nothing it made
// is left behind. Every allocation of this program goes through the counting operator new below, which can
// be told to fail once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "NetTestUtil.h"
#include "QvGClientStateCtrl.h"

namespace {

constexpr size_t kHeader = 16;
// The size of a member record; records are the only objects of this size that a join makes.
constexpr size_t kRecordSize = sizeof(QvGClientStateType);
std::atomic<long> g_liveRecords{0};
// The allocation of this size that comes after g_failSkip others of it fails.
std::atomic<size_t> g_failSize{0};
std::atomic<int> g_failSkip{0};

}  // namespace

void* operator new(size_t size) {
  if (size == g_failSize && g_failSkip-- == 0) {
    g_failSize = 0;
    throw std::bad_alloc();
  }
  char* base = static_cast<char*>(std::malloc(size + kHeader));
  if (!base) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(base) = size;
  if (size == kRecordSize) ++g_liveRecords;
  return base + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  char* base = static_cast<char*>(pointer) - kHeader;
  if (*reinterpret_cast<size_t*>(base) == kRecordSize) --g_liveRecords;
  std::free(base);
}

void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

TEST(QvGClientStateCtrlMemory, AJoinWhoseNameCannotBeCopiedLeavesNoRecord) {
  QvGClientStateCtrl room(nullptr, "k");
  ASSERT_TRUE(room.Initialize());
  // A connection without a socket: what is posted to it is dropped, which does not matter here.
  const auto connection = std::make_shared<QvGConnection>(INVALID_SOCKET);
  const std::string name(777, 'n');
  const long before = g_liveRecords;
  // The request's copy of the name is the first string of its size, the record's copy the second.
  connection->SetRecvMessage(JoinPayload("k", name.c_str()));
  g_failSkip = 1;
  g_failSize = name.size() + 1;
  try {
    room.Serve(connection, sockaddr_in{});
  } catch (const std::bad_alloc&) {
    // The service thread drops a message that cannot be served for want of memory.
  }
  EXPECT_EQ(g_failSize, 0u) << "no allocation failed";
  EXPECT_EQ(g_liveRecords, before);
  // With memory the same join makes exactly one record.
  connection->SetRecvMessage(JoinPayload("k", name.c_str()));
  EXPECT_EQ(room.Serve(connection, sockaddr_in{}), QvGServed::kDone);
  EXPECT_EQ(g_liveRecords, before + 1);
  room.Release();
  EXPECT_EQ(g_liveRecords, before);
}
