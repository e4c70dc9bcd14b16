#pragma once
// A first-in first-out list of free pooled objects: hand-outs take the oldest entry, returns go to
// the back. Stored in a ring that only grows, so taking and returning in steady state never touches
// the heap.

#include <cstddef>
#include <utility>
#include <vector>

namespace hc {

template <typename T>
class FreeList {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Entry i counted from the oldest (0 is the next hand-out).
  const T& operator[](size_t i) const { return items_[(head_ + i) % items_.size()]; }
  const T& front() const { return items_[head_]; }

  T PopFront() {
    T out = std::move(items_[head_]);
    items_[head_] = T();
    head_ = (head_ + 1) % items_.size();
    --count_;
    return out;
  }
  void PushBack(T item) {
    if (count_ == items_.size()) Grow();
    items_[(head_ + count_) % items_.size()] = std::move(item);
    ++count_;
  }
  void Clear() {
    for (T& t : items_) t = T();
    head_ = count_ = 0;
  }
  size_t capacity() const { return items_.size(); }
  // Room for `n` entries, taken now.
  void Reserve(size_t n) {
    while (items_.size() < n) Grow();
  }

 private:
  void Grow() {
    std::vector<T> bigger(items_.empty() ? 16 : items_.size() * 2);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
    items_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> items_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace hc
