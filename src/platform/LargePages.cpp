/*
 * Gets and frees aligned heap room through the matching aligned operators, with Linux paging
 * advice layered on top.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace hc {

void* AllocateLargePages(size_t bytes) {
  // Zero bytes still takes one whole large page.
  const size_t size = LargePageRound(bytes ? bytes : 1);
  void* room = ::operator new (size, std::align_val_t{kLargePageBytes});
#if defined(__linux__)
  madvise(room, size, MADV_HUGEPAGE);  // a hint: without it the room still works
#endif
  return room;
}

void FreeLargePages(void* room) noexcept {
  if (room) ::operator delete (room, std::align_val_t{kLargePageBytes});
}

void ReleasePages(void* room, size_t bytes) noexcept {
#if defined(__linux__)
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Start rounds up and end down, sparing neighbours' bytes on shared pages: with 4096-byte pages,
  // room 5000 and 10000 bytes drop only 8192 to 12288.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(room) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(room) + bytes) / page * page;
  if (room && end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
#else
  (void)room;
  (void)bytes;
#endif
}

}  // namespace hc
