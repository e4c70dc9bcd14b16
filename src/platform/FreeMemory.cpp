#include "platform/FreeMemory.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Sanitizer.h"

#if defined(__GLIBC__) && !HC_ADDRESS_SANITIZER
#include <malloc.h>
#define HC_TRIM_C_HEAP 1
#else
#define HC_TRIM_C_HEAP 0
#endif

namespace hc {

FreeMemoryReport GiveBackFreeMemory() {
  FreeMemoryReport report;
  report.objectSlabBytes = Object::ReleaseEmptySlabs();
  if (Engine::Exists()) Engine::Get().physics().ReleaseFreeRoom();
#if HC_TRIM_C_HEAP
  // glibc gives back only the top of its heap on its own; the free room between live blocks stays
  // resident until it is asked. Other C libraries manage their own.
  report.heapTrimmed = malloc_trim(0) != 0;
#endif
  return report;
}

}  // namespace hc
