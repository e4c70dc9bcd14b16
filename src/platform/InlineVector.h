#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace hc {

// A list of trivially copyable values that keeps its first N in place and moves to the heap only
// when it grows past them. For the short lists of pooled records (a bullet's one collider, a flash
// tween's two steps): a record that comes back from its pool then allocates nothing.
template <typename T, size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>, "InlineVector copies its values as bytes");
  static_assert(N > 0);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  InlineVector() = default;
  InlineVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  InlineVector(const InlineVector& other) { assign(other.begin(), other.end()); }
  InlineVector(InlineVector&& other) noexcept { Take(other); }
  ~InlineVector() { Release(); }

  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      Release();
      Take(other);
    }
    return *this;
  }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  bool inlined() const { return data_ == Inline(); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& front() { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }

  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  // Keeps the room it has: a pooled record reused for a longer list keeps what it grew to.
  void clear() { size_ = 0; }

  template <typename It>
  void assign(It first, It last) {
    const size_t n = static_cast<size_t>(std::distance(first, last));
    clear();
    reserve(n);
    std::copy(first, last, data_);
    size_ = n;
  }

  void push_back(const T& value) {
    if (size_ == capacity_) {
      const T copy = value;  // value may live in this list
      Grow(capacity_ * 2);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = value;
  }
  void pop_back() { --size_; }

  T* insert(const T* pos, const T& value) {
    const size_t at = static_cast<size_t>(pos - data_);
    const T copy = value;
    if (size_ == capacity_) Grow(capacity_ * 2);
    std::memmove(static_cast<void*>(data_ + at + 1), data_ + at, (size_ - at) * sizeof(T));
    data_[at] = copy;
    ++size_;
    return data_ + at;
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    const size_t at = static_cast<size_t>(first - data_);
    const size_t count = static_cast<size_t>(last - first);
    std::memmove(static_cast<void*>(data_ + at), data_ + at + count, (size_ - at - count) * sizeof(T));
    size_ -= count;
    return data_ + at;
  }
  // Removes every element equal to value; returns how many went.
  size_t erase_value(const T& value) {
    T* kept = std::remove(begin(), end(), value);
    const size_t removed = static_cast<size_t>(end() - kept);
    size_ -= removed;
    return removed;
  }

 private:
  T* Inline() { return std::launder(reinterpret_cast<T*>(inline_)); }
  const T* Inline() const { return std::launder(reinterpret_cast<const T*>(inline_)); }

  void Grow(size_t n) {
    T* room = static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
    if (size_) std::memcpy(static_cast<void*>(room), data_, size_ * sizeof(T));
    Release();
    data_ = room;
    capacity_ = n;
  }
  void Release() {
    if (data_ != Inline()) ::operator delete (data_, std::align_val_t{alignof(T)});
    data_ = Inline();
    capacity_ = N;
  }
  // Moves other's values here and leaves it empty (with its own inline room).
  void Take(InlineVector& other) {
    if (other.inlined()) {
      std::memcpy(static_cast<void*>(Inline()), other.data_, other.size_ * sizeof(T));
      data_ = Inline();
      capacity_ = N;
    } else {
      data_ = other.data_;
      capacity_ = other.capacity_;
      other.data_ = other.Inline();
      other.capacity_ = N;
    }
    size_ = other.size_;
    other.size_ = 0;
  }

  alignas(T) unsigned char inline_[N * sizeof(T)];
  T* data_ = Inline();
  size_t size_ = 0;
  size_t capacity_ = N;
};

}  // namespace hc
