#pragma once

namespace hc::nav {

// Routes Detour's own heap through operator new and delete, so the executable's allocation count
// sees what the navigation library takes as well. Installed once, before Detour makes anything (at
// start-up, and again by whatever makes the first Detour object, whichever comes first), and never
// changed: a block must go back to the heap it came from.
void InstallDetourHeap();

}  // namespace hc::nav
