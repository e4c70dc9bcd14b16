#include "platform/LargePages.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hc {

void* AllocateLargePages(size_t bytes) {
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

}  // namespace hc
