#pragma once
// Room for the world's own records (collider entries, body states, Bullet shapes). Pools in the
// game start empty and grow while a fight needs more bullets, so every first activation of a
// pooled bullet registers a new collider and body: their records are cut from chunks that grow
// geometrically (64 records, then twice the last chunk, up to 4,096 a chunk), and a record given
// back serves the next one. A chunk of half a large page or more is cut to whole large pages and
// lies on them (see LargePages.h): a fight visits thousands of records. Room for what a fight may
// hold can be taken ahead (Reserve), behind the loading screen. Sanitizer builds take
// every record from the heap on its own, so ASan still sees a use after free.

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "platform/LargePages.h"
#include "platform/Sanitizer.h"

#define HC_PHYSICS_POOLS (!HC_ADDRESS_SANITIZER)

namespace hc::physics {

// Raw room for records of one size and alignment; construction is the caller's.
template <size_t Size, size_t Align>
class RoomPool {
 public:
  static constexpr size_t kFirstChunk = 64;
  static constexpr size_t kLargestChunk = 4096;

  RoomPool() = default;
  RoomPool(const RoomPool&) = delete;
  RoomPool& operator=(const RoomPool&) = delete;
  // Frees the chunks: every record cut from them must be gone by then.
  ~RoomPool() {
    for (const Chunk& c : chunks_) {
      if (c.large)
        FreeLargePages(c.room);
      else
        ::operator delete (c.room, std::align_val_t{kAlign});
    }
  }

  void* Take() {
    if (!HC_PHYSICS_POOLS) return ::operator new (kSlot, std::align_val_t{kAlign});
    ++live_;
    if (free_) {
      Free* f = free_;
      free_ = f->next;
      --freeCount_;
      return f;
    }
    if (left_ == 0) {
      if (nextChunk_ == chunks_.size())
        AddChunk(chunks_.empty() ? kFirstChunk : std::min(chunks_.back().count * 2, kLargestChunk));
      StartChunk();
    }
    void* p = cursor_;
    cursor_ += kSlot;
    --left_;
    return p;
  }

  void Give(void* p) {
    if (!p) return;
    if (!HC_PHYSICS_POOLS) {
      ::operator delete (p, std::align_val_t{kAlign});
      return;
    }
    auto* f = static_cast<Free*>(p);
    f->next = free_;
    free_ = f;
    ++freeCount_;
    --live_;
  }

  // Room for n more records taken without an allocation (the pools' keeper knows ahead how many
  // colliders a fight may hold): one chunk for what is missing, cut once the room before it is.
  void Reserve(size_t n) {
    if (!HC_PHYSICS_POOLS) return;
    const size_t room = available();
    if (room < n) AddChunk(n - room);
  }
  size_t available() const { return left_ + freeCount_ + unstarted_; }

  // With no record taken, the room starts again from the first chunk and the chunks' pages go back
  // to the system (between scenes: a large level's records would otherwise stay resident). The
  // chunks themselves stay for the next records, so a later level allocates no more than before.
  void ReleaseIfEmpty() {
    if (!HC_PHYSICS_POOLS || live_ != 0 || chunks_.empty()) return;
    unstarted_ = 0;
    for (const Chunk& c : chunks_) {
      ReleasePages(c.room, c.count * kSlot);
      unstarted_ += c.count;
    }
    free_ = nullptr;
    freeCount_ = 0;
    cursor_ = nullptr;
    left_ = 0;
    nextChunk_ = 0;
  }

  size_t chunkCount() const { return chunks_.size(); }

 private:
  // A chunk of at least n records after the others, cut once those are.
  void AddChunk(size_t n) {
    chunks_.reserve(64);  // ample for any world: kept from the first chunk on
    Chunk c{};
    if (n * kSlot >= kLargePageBytes / 2) {
      n = LargePageRound(n * kSlot) / kSlot;
      c = {static_cast<char*>(AllocateLargePages(n * kSlot)), n, true};
    } else {
      c = {static_cast<char*>(::operator new (n* kSlot, std::align_val_t{kAlign})), n, false};
    }
    chunks_.push_back(c);
    unstarted_ += n;
  }
  void StartChunk() {
    const Chunk& c = chunks_[nextChunk_++];
    cursor_ = c.room;
    left_ = c.count;
    unstarted_ -= c.count;
  }

  static constexpr size_t kAlign = std::max(Align, alignof(void*));
  static constexpr size_t kSlot = (std::max(Size, sizeof(void*)) + kAlign - 1) / kAlign * kAlign;
  struct Free {
    Free* next;
  };
  struct Chunk {
    char* room;
    size_t count;
    bool large;  // on large pages
  };
  std::vector<Chunk> chunks_;
  Free* free_ = nullptr;
  size_t freeCount_ = 0;
  char* cursor_ = nullptr;
  size_t left_ = 0;
  size_t nextChunk_ = 0;  // the chunk cut after the current one
  size_t unstarted_ = 0;  // records in the chunks from nextChunk_ on
  size_t live_ = 0;       // records taken and not given back
};

// Records of type T from a RoomPool.
template <typename T>
class RecordPool {
 public:
  template <typename... Args>
  T* Make(Args&&... args) {
    void* p = room_.Take();
    return new (p) T(std::forward<Args>(args)...);
  }
  void Destroy(T* p) {
    if (!p) return;
    p->~T();
    room_.Give(p);
  }
  size_t chunkCount() const { return room_.chunkCount(); }
  void Reserve(size_t n) { room_.Reserve(n); }
  size_t available() const { return room_.available(); }
  void ReleaseIfEmpty() { room_.ReleaseIfEmpty(); }

 private:
  RoomPool<sizeof(T), alignof(T)> room_;
};

}  // namespace hc::physics
