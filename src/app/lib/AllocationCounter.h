#pragma once
// Heap allocations counted by the executable's own operator new, so that benchmarks can tell
// whether a frame allocated. AllocationCounter.cpp replaces the global operator new and delete;
// link it into an executable once (the game links it through its app library, the benchmark binary
// lists it among its sources).

namespace hc::app {

// Allocations made through operator new since the process started; -1 when this build does not
// count them (sanitizer builds keep their own allocator). Bullet and Detour allocate with malloc,
// which is not counted.
long long HeapAllocationCount();

// While on, each counted allocation writes its call stack to stderr (the peak benchmark turns it on
// for its measured frames when HC_TRACE_ALLOCATIONS is set). Off by default.
void TraceHeapAllocations(bool on);

}  // namespace hc::app
