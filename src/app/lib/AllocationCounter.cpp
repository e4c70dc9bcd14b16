/*
 * Replaces the global operator new and delete with forms built on malloc, aligned_alloc and free
 * that bump one process-wide counter. The throwing forms share two helpers, which count, trace if
 * asked and then allocate. When address sanitizer is on, the replacements are left out, the count
 * reads -1 and tracing cannot be switched on.
 */
#include "app/lib/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/Sanitizer.h"

// Counting costs one relaxed atomic add per allocation.

#define HC_COUNT_ALLOCATIONS (!HC_ADDRESS_SANITIZER)

namespace {
std::atomic<long long> gHeapAllocations{0};
std::atomic<bool> gTrace{false};
// One flag per thread, so a trace on one thread does not silence the others.
thread_local bool tInTrace = false;

// A developer's aid: while tracing, every counted allocation writes its call stack to stderr
// (addresses within the executable; tools/alloc-sites.sh turns them into functions and lines).
[[maybe_unused]] void TraceOne() {
  // backtrace can allocate on its own account, which would come back here through operator new;
  // the flag ends that recursion.
  if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kMark[] = "== allocation\n";
  // Raw write and the descriptor form of the symbol printer need no heap buffer, so tracing adds
  // no allocations of its own there.
  if (write(2, kMark, sizeof kMark - 1) < 0) {
  }
  backtrace_symbols_fd(frames, n, 2);
  tInTrace = false;
}
}  // namespace

#if HC_COUNT_ALLOCATIONS
namespace {
void* CountedAlloc(std::size_t size) {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  TraceOne();
  // malloc(0) may return null, which would look like a failure, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  TraceOne();
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become (100 +
  // 63) / 64 * 64 = 128, and 0 bytes become 64.
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
// free takes memory from both malloc and aligned_alloc, so every delete form can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif

void hc::app::TraceHeapAllocations(bool on) { gTrace.store(on && HC_COUNT_ALLOCATIONS, std::memory_order_relaxed); }

long long hc::app::HeapAllocationCount() {
  return HC_COUNT_ALLOCATIONS ? gHeapAllocations.load(std::memory_order_relaxed) : -1;
}
