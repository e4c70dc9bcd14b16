#include "platform/Object.h"

#include <algorithm>

#include "platform/LargePages.h"
#include "platform/Sanitizer.h"

#define HC_OBJECT_SLABS (!HC_ADDRESS_SANITIZER)

namespace hc {

namespace {

// Size classes of 16 bytes (the heap's own alignment, so every kind is placed as the heap would)
// up to 1 KiB; larger kinds go to the heap. New room is cut from one slab for every size in turn,
// so an object built in one go (its parts, its lists) lies together as the heap would lay it; freed
// room goes to its size's list and serves the next of that size.
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 1024;
constexpr size_t kClasses = kLargest / kGrain + 1;
// A slab is one large page: a fight holds tens of thousands of soldiers and bullet bases of a few KB
// each, so the objects a frame visits lie far apart (see LargePages.h).
constexpr size_t kSlabBytes = kLargePageBytes;

struct FreeBlock {
  FreeBlock* next;
};
struct ObjectHeap {
  FreeBlock* free[kClasses] = {};
  char* cursor = nullptr;  // unused room of the newest slab
  size_t left = 0;
  size_t slabBytes = 0;
  size_t freeBytes = 0;

  void Give(void* p, size_t c) {
    auto* f = static_cast<FreeBlock*>(p);
    f->next = free[c];
    free[c] = f;
    freeBytes += c * kGrain;
  }
};

// Never destroyed: objects in statics may be freed after a static heap would have gone.
ObjectHeap& objectHeap() {
  static ObjectHeap* heap = new ObjectHeap();
  return *heap;
}

size_t ClassOf(size_t size) { return (std::max<size_t>(size, 1) + kGrain - 1) / kGrain; }

}  // namespace

void* Object::operator new(std::size_t size) {
  if (!HC_OBJECT_SLABS || size > kLargest) return ::operator new(size);
  ObjectHeap& heap = objectHeap();
  const size_t c = ClassOf(size);
  const size_t block = c * kGrain;
  if (FreeBlock* f = heap.free[c]) {
    heap.free[c] = f->next;
    heap.freeBytes -= block;
    return f;
  }
  if (heap.left < block) {
    if (heap.left >= kGrain) heap.Give(heap.cursor, heap.left / kGrain);  // the old slab's tail
    heap.cursor = static_cast<char*>(AllocateLargePages(kSlabBytes));
    heap.left = kSlabBytes;
    heap.slabBytes += kSlabBytes;
  }
  void* p = heap.cursor;
  heap.cursor += block;
  heap.left -= block;
  return p;
}

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!HC_OBJECT_SLABS || size > kLargest) {
    ::operator delete(p);
    return;
  }
  objectHeap().Give(p, ClassOf(size));
}

size_t Object::heapSlabBytes() { return objectHeap().slabBytes; }
size_t Object::heapFreeBytes() { return objectHeap().freeBytes; }

struct ObjectSlots {
  std::vector<uint32_t> generations{0};  // slot 0 is never used, so a null handle never matches
  std::vector<uint32_t> free;
  // Keeps Object's inline view of the table current (after the table grew or moved).
  void Publish() const {
    Object::generations_ = generations.data();
    Object::generationCount_ = generations.size();
  }
  ~ObjectSlots() {
    Object::generations_ = nullptr;
    Object::generationCount_ = 0;
  }
};

namespace {
ObjectSlots& slots() {
  static ObjectSlots s;
  return s;
}
}  // namespace

Object::Object() {
  ObjectSlots& s = slots();
  if (!s.free.empty()) {
    slot_ = s.free.back();
    s.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(s.generations.size());
    s.generations.push_back(1);
    // The free list can hold every slot, so an object's end never allocates.
    if (s.free.capacity() < s.generations.capacity()) s.free.reserve(s.generations.capacity());
    s.Publish();
  }
  generation_ = s.generations[slot_];
}

Object::~Object() {
  ObjectSlots& s = slots();
  ++s.generations[slot_];
  if (s.generations[slot_] == 0) s.generations[slot_] = 1;
  s.free.push_back(slot_);
}

}  // namespace hc
