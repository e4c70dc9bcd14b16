#pragma once
// The level funnel: the remote settings' "," list of level ids that the player's level numbers walk
// through. Numbers past the end loop back to the entry at the loop pivot. A pure function of its
// inputs, so the loader, the tests and the fuzzer share it.

#include <string>
#include <string_view>
#include <vector>

namespace hc {

struct FunnelPick {
  int levelId = 0;                    // in 1..levelCount when levelCount > 0, else what the entry names (>= 1)
  int entry = 0;                      // the funnel entry used (1 = first)
  bool funnelError = false;           // the loop left the funnel; the last entry was used
  std::vector<std::string> warnings;  // one line per setting that was out of range or not an id
};

// Level number `levelNumber` (1 = first) through `funnel` looping from `pivot`, for a game with
// `levelCount` level ids (0: unknown). Every input is range-checked before arithmetic: a pivot below
// 0 loops from the start, one at or past the end from the last entry; an entry that is not an id
// above 0 falls back to a level of the game.
FunnelPick PickFromFunnel(std::string_view funnel, int pivot, int levelNumber, int levelCount);

}  // namespace hc
