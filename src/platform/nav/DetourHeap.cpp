/*
 * Points Detour's allocator hooks at nothrow operator new and at operator delete, so failure still
 * reaches Detour as null.
 */
#include "platform/nav/DetourHeap.h"

#include <DetourAlloc.h>

#include <cstddef>
#include <new>

namespace hc::nav {
namespace {

void* DetourAlloc(size_t size, dtAllocHint) { return ::operator new(size ? size : 1, std::nothrow); }
void DetourFree(void* p) { ::operator delete(p); }

[[maybe_unused]] const bool gInstalledAtStart = (InstallDetourHeap(), true);

}  // namespace

void InstallDetourHeap() {
  // A local static runs its initialiser once, even when several threads arrive together.
  static const bool installed = [] {
    dtAllocSetCustom(DetourAlloc, DetourFree);
    return true;
  }();
  (void)installed;
}

}  // namespace hc::nav
