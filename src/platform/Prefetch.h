#pragma once
// Fetching ahead in loops over thousands of objects that each live in their own allocation: ask
// the memory system for exactly the cache lines the loop will read. The wait in such loops is
// bound by how many lines are in flight, so a line nobody reads costs as much as one that is.

#include <cstddef>

namespace hc {

// Every cache line holding a byte of [begin, end): one address every 64 bytes from begin, then the
// last byte (which may repeat the line before it; a second fetch of a line costs no memory
// traffic). Spans between fields of one object have a size the compiler knows, so the loop unrolls
// to a few instructions with no arithmetic on where the lines start.
inline void PrefetchSpan(const void* begin, const void* end) {
  const char* b = static_cast<const char*>(begin);
  const size_t n = static_cast<size_t>(static_cast<const char*>(end) - b);
  if (n == 0) return;
  for (size_t i = 0; i < n; i += 64) __builtin_prefetch(b + i);
  __builtin_prefetch(b + n - 1);
}

}  // namespace hc
