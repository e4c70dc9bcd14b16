#pragma once
// Room on the system's large pages (2 MiB) for the big pools a fight fills: the object slabs and
// the physics records. A fight's bullets, soldiers and their parts lie in thousands of separate
// places, and with 4 KiB pages nearly every one a frame visits also misses the processor's address
// cache; one large page covers hundreds of them. The room comes from the C++ heap (so the
// allocation count sees it), aligned to a large page, and is advised as huge pages where the system
// has them (Linux); elsewhere it is plain heap room and works the same.

#include <cstddef>

namespace hc {

inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// `bytes` rounded up to whole large pages.
constexpr size_t LargePageRound(size_t bytes) {
  return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

// At least `bytes` of room (LargePageRound(bytes) in all), aligned to a large page. Throws
// std::bad_alloc like operator new.
void* AllocateLargePages(size_t bytes);
void FreeLargePages(void* room) noexcept;
// Gives the memory of the whole system pages inside [room, room + bytes) back to the system while
// the room stays allocated (large-page room or any other): they read as zeros when next touched,
// and are resident again only then. Where the system has no such call, the pages simply stay.
void ReleasePages(void* room, size_t bytes) noexcept;

}  // namespace hc
