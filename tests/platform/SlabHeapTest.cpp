// The object slabs on their own (the engine's objects use one heap of them; sanitizer builds put
// objects on the plain heap, so these tests are what checks the slabs there too).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/SlabHeap.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace hc {
namespace {

constexpr size_t kSlab = SlabHeap::kSlabBytes;

uintptr_t At(const void* p) { return reinterpret_cast<uintptr_t>(p); }
uintptr_t SlabBase(const void* p) { return At(p) & ~(uintptr_t{kSlab} - 1); }

// A block the test owns, filled with its own byte so that overlaps and stray writes show.
struct Block {
  void* p;
  size_t size;
  unsigned char fill;
};
Block Take(SlabHeap& heap, size_t size, unsigned char fill) {
  Block b{heap.Allocate(size), size, fill};
  std::memset(b.p, fill, size);
  return b;
}
bool Intact(const Block& b) {
  const auto* bytes = static_cast<const unsigned char*>(b.p);
  return std::all_of(bytes, bytes + b.size, [&](unsigned char c) { return c == b.fill; });
}
// No two blocks share a byte.
void ExpectApart(std::vector<Block> blocks) {
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return At(a.p) < At(b.p); });
  for (size_t i = 1; i < blocks.size(); ++i)
    ASSERT_GE(At(blocks[i].p), At(blocks[i - 1].p) + blocks[i - 1].size) << "blocks " << i - 1 << " and " << i;
}

// Pages of the range that are resident, or -1 where the system cannot tell.
long ResidentPages(uintptr_t start, size_t bytes) {
#if defined(__linux__)
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in(bytes / page);
  if (mincore(reinterpret_cast<void*>(start), bytes, in.data()) != 0) return -1;
  return static_cast<long>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
#else
  (void)start;
  (void)bytes;
  return -1;
#endif
}

TEST(SlabHeap, BlocksOfEverySizeAreCutInTurnAndFreedRoomServesItsOwnSize) {
  struct Case {
    size_t size;
    size_t room;
  };
  const Case cases[] = {{1, 16}, {15, 16}, {16, 16}, {17, 32}, {100, 112}, {513, 528}, {1000, 1008}, {1024, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SlabHeap heap;
    void* a = heap.Allocate(c.size);
    void* b = heap.Allocate(c.size);
    EXPECT_EQ(At(a) % 16, 0u);
    EXPECT_EQ(At(b), At(a) + c.room) << "new room is cut in turn, so parts made together lie together";
    EXPECT_EQ(heap.slabBytes(), kSlab);
    heap.Free(a, c.size);
    EXPECT_EQ(heap.freeBytes(), c.room);
    const size_t otherSize = c.room < SlabHeap::kLargest ? c.room + 16 : c.room - 16;
    void* other = heap.Allocate(otherSize);  // another size does not take the freed room
    EXPECT_NE(other, a);
    EXPECT_EQ(heap.Allocate(c.size), a);
    EXPECT_EQ(heap.freeBytes(), 0u);
    heap.Free(a, c.size);
    heap.Free(b, c.size);
    heap.Free(other, otherSize);
  }
}

// A level's worth of objects of every size across several slabs; a few stay alive in two of them
// (as objects kept from level to level would), the rest go.
class SlabHeapLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    unsigned char fill = 1;
    for (size_t i = 0; heap.slabBytes() < 5 * kSlab; ++i) {
      const size_t size = 1 + (i * 37) % SlabHeap::kLargest;  // every class, interleaved
      blocks.push_back(Take(heap, size, fill));
      fill = static_cast<unsigned char>(fill % 250 + 1);
    }
    for (const Block& b : blocks) slabOrder.emplace(SlabBase(b.p), slabOrder.size());
    ASSERT_EQ(slabOrder.size(), 5u);
  }
  size_t SlabIndex(const Block& b) const { return slabOrder.at(SlabBase(b.p)); }
  // Frees every block except one in twenty of the slabs in `keep`.
  void FreeAllBut(std::vector<size_t> keep) {
    std::vector<Block> left;
    for (size_t i = 0; i < blocks.size(); ++i) {
      const bool kept = std::count(keep.begin(), keep.end(), SlabIndex(blocks[i])) && i % 20 == 0;
      if (kept)
        left.push_back(blocks[i]);
      else
        heap.Free(blocks[i].p, blocks[i].size);
    }
    blocks = left;
  }

  SlabHeap heap;
  std::vector<Block> blocks;
  std::map<uintptr_t, size_t> slabOrder;  // slab start -> the order it was taken in
};

TEST_F(SlabHeapLevel, EmptySlabsGiveTheirPagesBackAndLiveBlocksStay) {
  const size_t reserved = heap.reservedBytes();
  std::vector<uintptr_t> emptied;
  for (const auto& [base, index] : slabOrder)
    if (index != 1 && index != 3) emptied.push_back(base);
  FreeAllBut({1, 3});
  ASSERT_FALSE(blocks.empty());
  const size_t freeBefore = heap.freeBytes();

  EXPECT_EQ(heap.ReleaseEmptySlabs(), 3 * kSlab);
  EXPECT_EQ(heap.slabBytes(), 2 * kSlab);
  EXPECT_EQ(heap.releasedBytes(), 3 * kSlab);
  EXPECT_EQ(heap.reservedBytes(), reserved);
  EXPECT_LT(heap.freeBytes(), freeBefore);
  EXPECT_LT(heap.freeBytes(), 2 * kSlab) << "only the kept slabs' free room is left to hand out";
  for (const Block& b : blocks) ASSERT_TRUE(Intact(b)) << "a live block was touched";
  for (uintptr_t base : emptied) {
    const long resident = ResidentPages(base, kSlab);
    if (resident >= 0) {
      EXPECT_EQ(resident, 0) << "the emptied slab's pages went back";
    }
  }
  EXPECT_EQ(heap.ReleaseEmptySlabs(), 0u) << "nothing more is empty";

  // The next level: the kept slabs' free room first, then the released slabs again, never a block
  // that is alive, never new room from the system while released slabs are left.
  std::vector<Block> next = blocks;
  size_t fromKept = 0;
  for (size_t i = 0; heap.releasedBytes() > 0; ++i) {
    const size_t size = 1 + (i * 53) % SlabHeap::kLargest;
    next.push_back(Take(heap, size, 0xee));
    if (heap.releasedBytes() == 3 * kSlab) {  // no released slab taken yet: from the free lists
      ++fromKept;
      const size_t slab = slabOrder.at(SlabBase(next.back().p));
      ASSERT_TRUE(slab == 1 || slab == 3) << "free room of an emptied slab was handed out";
    }
  }
  EXPECT_GT(fromKept, 0u);
  EXPECT_EQ(heap.reservedBytes(), reserved);
  ExpectApart(next);
  for (const Block& b : next) ASSERT_TRUE(Intact(b));
  for (const Block& b : next) heap.Free(b.p, b.size);
}

TEST_F(SlabHeapLevel, AHeapWithNothingAliveGivesBackEverySlabAndStartsAgainInThem) {
  FreeAllBut({});
  EXPECT_EQ(heap.ReleaseEmptySlabs(), 5 * kSlab);
  EXPECT_EQ(heap.slabBytes(), 0u);
  EXPECT_EQ(heap.freeBytes(), 0u);
  // A block from a released slab is cut fresh at the slab's start, just after its header.
  const Block b = Take(heap, 200, 7);
  EXPECT_TRUE(slabOrder.count(SlabBase(b.p)));
  EXPECT_LT(At(b.p) - SlabBase(b.p), 64u);
  EXPECT_EQ(heap.slabBytes(), kSlab);
  EXPECT_EQ(heap.releasedBytes(), 4 * kSlab);
  heap.Free(b.p, b.size);
}

TEST(SlabHeap, ASweepWithNothingEmptyChangesNothing) {
  SlabHeap heap;
  void* kept = heap.Allocate(64);
  void* freed = heap.Allocate(64);
  heap.Free(freed, 64);
  EXPECT_EQ(heap.ReleaseEmptySlabs(), 0u);
  EXPECT_EQ(heap.freeBytes(), 64u);
  EXPECT_EQ(heap.Allocate(64), freed);
  heap.Free(freed, 64);
  heap.Free(kept, 64);
}

}  // namespace
}  // namespace hc
