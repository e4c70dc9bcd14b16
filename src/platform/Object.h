#pragma once
// Base of everything the scene owns (game objects and components), and the handles that know when
// their object is gone. A handle stores the object's slot and generation; once the object is freed
// the slot's generation moves on and every old handle reads as null.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace hc {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // Objects and components come from size-class slabs (SlabHeap): a pool that grows by a few
  // thousand bullets or soldiers makes one heap allocation per slab instead of one per part, and a
  // freed object's room serves the next of its size. Sanitizer builds use the plain heap, so that
  // freed objects stay poisoned (the figures below read 0 there). Main thread only, like the rest
  // of the scene.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(p, size, align);
  }
  // Slab bytes in use (live objects and the freed room waiting for reuse), that freed room, and
  // the slabs whose pages went back to the system.
  static size_t heapSlabBytes();
  static size_t heapFreeBytes();
  static size_t heapReleasedBytes();
  // Gives the pages of every slab that holds no object back to the system (between scenes: one
  // pass over the freed room). Returns the bytes given back.
  static size_t ReleaseEmptySlabs();

  // True while the object exists; a handle to it reads as null afterwards. Inline: every handle
  // read comes through here.
  static bool IsAlive(uint32_t slot, uint32_t generation) {
    return slot != 0 && slot < generationCount_ && generations_[slot] == generation;
  }
  // Slots handed out so far (live or free).
  static size_t slotCount() { return generationCount_; }
  // Fetches ahead what IsAlive reads for the slot.
  static void PrefetchSlot(uint32_t slot) {
    if (slot < generationCount_) __builtin_prefetch(generations_ + slot);
  }

 private:
  // The slot table's generations (owned by Object.cpp; constant-initialised, so handles read safely
  // at any point of start-up).
  static inline constinit const uint32_t* generations_ = nullptr;
  static inline constinit size_t generationCount_ = 0;
  friend struct ObjectSlots;

  uint32_t slot_;
  uint32_t generation_;
};

// Weak reference to an Object (or subclass). Cheap to copy; never dangles.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.Raw()), slot_(other.Slot()), generation_(other.Generation()) {}

  void Reset(T* object = nullptr) {
    ptr_ = object;
    if (object) {
      slot_ = static_cast<const Object*>(object)->slot();
      generation_ = static_cast<const Object*>(object)->generation();
    } else {
      slot_ = 0;
      generation_ = 0;
    }
  }
  // The object, or nullptr once it has been destroyed.
  T* Get() const { return (ptr_ && Object::IsAlive(slot_, generation_)) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

  // Internals for conversions; the raw pointer may dangle, use Get().
  T* Raw() const { return ptr_; }
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace hc
