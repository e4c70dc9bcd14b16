#pragma once
// Size-class slabs: the room the scene's objects and components come from (Object's operator new).
// A pool that grows by a few thousand bullets or soldiers makes one heap allocation per slab instead
// of one per part, and a freed block serves the next of its size.
//
// Blocks are multiples of 16 bytes (the heap's own alignment) up to 1 KiB. New room is cut from
// the newest slab for every size in turn, so an object built in one go (its parts, its lists) lies
// together as the heap would lay it; freed blocks go to their size's list. Each slab is one large
// page and counts its live blocks in a small header at its start, so a slab that holds nothing is
// found at once: ReleaseEmptySlabs takes such slabs' blocks out of the free lists and gives their
// pages back to the system (a large level's objects would otherwise stay resident for the rest of
// the program). Their address range is kept and serves the next slab the heap needs.
//
// Not thread-safe: the scene is used from the main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/LargePages.h"

namespace hc {

class SlabHeap {
 public:
  static constexpr size_t kGrain = 16;
  static constexpr size_t kLargest = 1024;
  // A slab is one large page: a fight holds tens of thousands of soldiers and bullet bases of a
  // few KB each, so the objects a frame visits lie far apart (see LargePages.h).
  static constexpr size_t kSlabBytes = kLargePageBytes;

  SlabHeap();
  // Gives every slab back to the heap. Only for a heap whose blocks are all freed (tests); the
  // engine's own heap is never destroyed.
  ~SlabHeap();
  SlabHeap(const SlabHeap&) = delete;
  SlabHeap& operator=(const SlabHeap&) = delete;

  // A block of at least `size` bytes (1 to kLargest), aligned to kGrain. Throws std::bad_alloc.
  void* Allocate(size_t size);
  // `size` is the size it was allocated with.
  void Free(void* block, size_t size) noexcept;

  // Takes every slab that holds no live block out of use and gives its pages back to the system,
  // keeping its address range for the next slab needed. Costs one pass over the free lists, so it
  // runs between levels, not in a frame. Returns the bytes given back.
  size_t ReleaseEmptySlabs();

  // Slabs in use (holding live or free blocks), the free room in them, and the slabs whose pages
  // went back (kept for reuse).
  size_t slabBytes() const { return slabs_.size() * kSlabBytes; }
  size_t freeBytes() const { return freeBytes_; }
  size_t releasedBytes() const { return released_.size() * kSlabBytes; }
  // Slab bytes taken from the heap so far (in use and released).
  size_t reservedBytes() const { return slabBytes() + releasedBytes(); }

 private:
  static constexpr size_t kClasses = kLargest / kGrain + 1;
  struct FreeBlock {
    FreeBlock* next;
  };
  // At the start of every slab; blocks are cut after it.
  struct alignas(kGrain) Slab {
    uint32_t live = 0;
  };
  static Slab* SlabOf(const void* block) {
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
  }
  static size_t ClassOf(size_t size) { return ((size ? size : 1) + kGrain - 1) / kGrain; }
  void Give(void* block, size_t c);
  void StartSlab();

  FreeBlock* free_[kClasses] = {};
  Slab* cursorSlab_ = nullptr;  // the slab new room is cut from
  char* cursor_ = nullptr;      // its unused room
  size_t left_ = 0;
  size_t freeBytes_ = 0;
  std::vector<Slab*> slabs_;     // in use
  std::vector<void*> released_;  // pages given back, address range kept
};

}  // namespace hc
