#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/LargePages.h"
#include "platform/physics/Pool.h"

namespace hc {
namespace {

TEST(LargePages, RoomIsWholePagesAlignedToAPage) {
  struct Case {
    size_t asked;
    size_t rounded;
  };
  for (const Case& c : {Case{0, 0}, Case{1, kLargePageBytes}, Case{kLargePageBytes, kLargePageBytes},
                        Case{kLargePageBytes + 1, 2 * kLargePageBytes}})
    EXPECT_EQ(LargePageRound(c.asked), c.rounded) << c.asked;

  void* room = AllocateLargePages(kLargePageBytes + 100);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % kLargePageBytes, 0u);
  std::memset(room, 0xab, 2 * kLargePageBytes);  // all of the rounded room is usable
  FreeLargePages(room);
  FreeLargePages(nullptr);
}

// A pool of big records grows into chunks on large pages; every record stays distinct, aligned and
// writable, and given-back room is reused before the pool grows again.
TEST(LargePages, PhysicsPoolGrowsOntoLargePages) {
  struct alignas(64) Record {
    char bytes[1024];
  };
  physics::RecordPool<Record> pool;
  std::vector<Record*> made;
  std::set<Record*> distinct;
  for (int i = 0; i < 6000; ++i) {
    Record* r = pool.Make();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(r) % alignof(Record), 0u);
    std::memset(r->bytes, i & 0xff, sizeof(r->bytes));
    made.push_back(r);
    distinct.insert(r);
  }
  EXPECT_EQ(distinct.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) ASSERT_EQ(made[i]->bytes[1023], static_cast<char>(i & 0xff)) << i;
  const size_t chunks = pool.chunkCount();
  for (int i = 0; i < 100; ++i) pool.Destroy(made[static_cast<size_t>(i)]);
  for (int i = 0; i < 100; ++i) made[static_cast<size_t>(i)] = pool.Make();
  EXPECT_EQ(pool.chunkCount(), chunks);
  for (Record* r : made) pool.Destroy(r);
}

// Room taken ahead (behind the loading screen) serves that many records with no chunk made later;
// what was left of the chunk being cut and records given back are used as well, never twice.
TEST(LargePages, PhysicsPoolReservesRoomAhead) {
  if (!HC_PHYSICS_POOLS) GTEST_SKIP() << "sanitizer build: records come from the plain heap";
  struct alignas(64) Record {
    char bytes[320];
  };
  for (const size_t ahead : {size_t{1}, size_t{50}, size_t{5000}}) {
    SCOPED_TRACE(ahead);
    physics::RecordPool<Record> pool;
    std::vector<Record*> made;
    for (int i = 0; i < 70; ++i) made.push_back(pool.Make());  // a second chunk, partly cut
    for (int i = 0; i < 10; ++i) {
      pool.Destroy(made.back());
      made.pop_back();
    }
    pool.Reserve(ahead);
    EXPECT_GE(pool.available(), ahead);
    const size_t chunks = pool.chunkCount();
    std::set<Record*> distinct(made.begin(), made.end());
    for (size_t i = 0; i < ahead; ++i) {
      Record* r = pool.Make();
      std::memset(r->bytes, 0x5a, sizeof(r->bytes));
      made.push_back(r);
      distinct.insert(r);
    }
    EXPECT_EQ(pool.chunkCount(), chunks);
    EXPECT_EQ(distinct.size(), made.size());
    for (Record* r : made) pool.Destroy(r);
  }
}

// Between scenes an empty pool starts again from its first chunk with its pages given back; a pool
// that still holds a record keeps everything as it is.
TEST(LargePages, AnEmptyPhysicsPoolStartsAgainInItsOwnChunks) {
  if (!HC_PHYSICS_POOLS) GTEST_SKIP() << "sanitizer build: records come from the plain heap";
  struct alignas(64) Record {
    char bytes[448];
  };
  physics::RecordPool<Record> pool;
  std::vector<Record*> made;
  for (int i = 0; i < 5000; ++i) made.push_back(pool.Make());  // small chunks and a large one
  Record* const first = made.front();
  const size_t chunks = pool.chunkCount();

  for (size_t i = 1; i < made.size(); ++i) pool.Destroy(made[i]);
  pool.ReleaseIfEmpty();  // one record still lives: nothing changes
  Record* again = pool.Make();
  EXPECT_EQ(again, made.back()) << "the freed room is handed out as before";
  pool.Destroy(again);
  pool.Destroy(first);

  pool.ReleaseIfEmpty();
  pool.Reserve(5000);  // the kept chunks count as room taken ahead
  EXPECT_EQ(pool.chunkCount(), chunks);
  std::vector<Record*> next;
  for (int i = 0; i < 5000; ++i) {
    next.push_back(pool.Make());
    std::memset(next.back()->bytes, i & 0xff, sizeof(Record::bytes));
  }
  EXPECT_EQ(next.front(), first) << "cut from the first chunk again";
  EXPECT_EQ(pool.chunkCount(), chunks) << "the chunks were kept, none made";
  EXPECT_EQ(std::set<Record*>(next.begin(), next.end()).size(), next.size());
  for (size_t i = 0; i < next.size(); ++i) ASSERT_EQ(next[i]->bytes[447], static_cast<char>(i & 0xff)) << i;
  for (Record* r : next) pool.Destroy(r);
}

}  // namespace
}  // namespace hc
