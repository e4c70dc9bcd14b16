#include "platform/Object.h"

#include "platform/Sanitizer.h"
#include "platform/SlabHeap.h"

#define HC_OBJECT_SLABS (!HC_ADDRESS_SANITIZER)

namespace hc {

namespace {

// Never destroyed: objects in statics may be freed after a static heap would have gone.
SlabHeap& objectHeap() {
  static SlabHeap* heap = new SlabHeap();
  return *heap;
}

}  // namespace

void* Object::operator new(std::size_t size) {
  if (!HC_OBJECT_SLABS || size > SlabHeap::kLargest) return ::operator new(size);
  return objectHeap().Allocate(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!HC_OBJECT_SLABS || size > SlabHeap::kLargest) {
    ::operator delete(p);
    return;
  }
  objectHeap().Free(p, size);
}

size_t Object::heapSlabBytes() { return HC_OBJECT_SLABS ? objectHeap().slabBytes() : 0; }
size_t Object::heapFreeBytes() { return HC_OBJECT_SLABS ? objectHeap().freeBytes() : 0; }
size_t Object::heapReleasedBytes() { return HC_OBJECT_SLABS ? objectHeap().releasedBytes() : 0; }
size_t Object::ReleaseEmptySlabs() { return HC_OBJECT_SLABS ? objectHeap().ReleaseEmptySlabs() : 0; }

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
