#include "platform/SlabHeap.h"

#include <algorithm>
#include <new>

namespace hc {

static_assert(sizeof(void*) <= SlabHeap::kGrain, "a free block holds its list link");

SlabHeap::SlabHeap() {
  // Room for the slab lists of a large fight (10,000 soldiers take some 200 slabs), so that a slab
  // made during a frame costs its one allocation and no more.
  slabs_.reserve(256);
  released_.reserve(256);
}

SlabHeap::~SlabHeap() {
  for (Slab* s : slabs_) FreeLargePages(s);
  for (void* r : released_) FreeLargePages(r);
}

void SlabHeap::Give(void* block, size_t c) {
  auto* f = static_cast<FreeBlock*>(block);
  f->next = free_[c];
  free_[c] = f;
  freeBytes_ += c * kGrain;
}

void SlabHeap::StartSlab() {
  void* room;
  if (!released_.empty()) {
    room = released_.back();
    released_.pop_back();
  } else {
    // Both lists keep room for every slab there is, so that moving one from list to list never
    // allocates (nor fails).
    const size_t total = slabs_.size() + 1;
    if (total > slabs_.capacity() || total > released_.capacity()) {
      slabs_.reserve(2 * total);
      released_.reserve(2 * total);
    }
    room = AllocateLargePages(kSlabBytes);
  }
  cursorSlab_ = new (room) Slab();
  slabs_.push_back(cursorSlab_);
  cursor_ = static_cast<char*>(room) + sizeof(Slab);
  left_ = kSlabBytes - sizeof(Slab);
}

void* SlabHeap::Allocate(size_t size) {
  const size_t c = ClassOf(size);
  if (FreeBlock* f = free_[c]) {
    free_[c] = f->next;
    freeBytes_ -= c * kGrain;
    ++SlabOf(f)->live;
    return f;
  }
  const size_t block = c * kGrain;
  if (left_ < block) {
    if (left_ >= kGrain) Give(cursor_, left_ / kGrain);  // the old slab's tail, as one free block
    cursor_ = nullptr;
    left_ = 0;
    StartSlab();
  }
  void* p = cursor_;
  cursor_ += block;
  left_ -= block;
  ++cursorSlab_->live;
  return p;
}

void SlabHeap::Free(void* block, size_t size) noexcept {
  if (!block) return;
  --SlabOf(block)->live;
  Give(block, ClassOf(size));
}

size_t SlabHeap::ReleaseEmptySlabs() {
  const auto empty = [](const Slab* s) { return s->live == 0; };
  if (std::none_of(slabs_.begin(), slabs_.end(), empty)) return 0;
  if (cursorSlab_ && empty(cursorSlab_)) {
    cursorSlab_ = nullptr;
    cursor_ = nullptr;
    left_ = 0;
  }
  for (size_t c = 0; c < kClasses; ++c) {
    FreeBlock** link = &free_[c];
    while (FreeBlock* f = *link) {
      if (empty(SlabOf(f))) {
        *link = f->next;
        freeBytes_ -= c * kGrain;
      } else {
        link = &f->next;
      }
    }
  }
  size_t given = 0;
  const auto kept = std::remove_if(slabs_.begin(), slabs_.end(), [&](Slab* s) {
    if (!empty(s)) return false;
    ReleasePages(s, kSlabBytes);
    released_.push_back(s);
    given += kSlabBytes;
    return true;
  });
  slabs_.erase(kept, slabs_.end());
  return given;
}

}  // namespace hc
