#pragma once
// Hands memory the program no longer uses back to the system. A large level leaves its objects'
// slabs, the physics world's record pools and the C heap's room behind when it goes; without this
// the resident size of a long run would stay at that of the largest level it has played.

#include <cstddef>

namespace hc {

struct FreeMemoryReport {
  size_t objectSlabBytes = 0;  // empty object slabs whose pages went back
  bool heapTrimmed = false;    // the C heap gave back its free pages
};

// Between scenes only (after the old one is torn down, before the next is built): it walks every
// free list of the object slabs and of the C heap, a millisecond or so.
FreeMemoryReport GiveBackFreeMemory();

}  // namespace hc
