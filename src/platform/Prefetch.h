#pragma once
// Fetching ahead in loops over thousands of objects that each live in their own allocation: ask
// the memory system for exactly the cache lines the loop will read. The wait in such loops is
// bound by how many lines are in flight, so a line nobody reads costs as much as one that is.

#include <cstdint>

namespace hc {

// Every cache line holding a byte of [begin, end).
inline void PrefetchSpan(const void* begin, const void* end) {
  constexpr uintptr_t kLine = 64;
  const uintptr_t stop = reinterpret_cast<uintptr_t>(end);
  for (uintptr_t a = reinterpret_cast<uintptr_t>(begin) & ~(kLine - 1); a < stop; a += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(a));
}

}  // namespace hc
