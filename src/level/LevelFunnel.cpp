#include "level/LevelFunnel.h"

#include <algorithm>

#include "core/TextParse.h"

namespace hc {

FunnelPick PickFromFunnel(std::string_view funnel, int pivot, int levelNumber, int levelCount) {
  FunnelPick pick;
  const std::vector<std::string> entries = TextParse::Split(funnel, ',');
  const int c = static_cast<int>(std::min<size_t>(entries.size(), 1'000'000'000));
  // A pivot at or past the end of the funnel would never bring the level back into it.
  if (pivot >= c) {
    pick.warnings.push_back("Remote setting \"level_funnel_loop_start_pivot\" " + std::to_string(pivot) +
                            " is not below the funnel's " + std::to_string(c) + " entries; looping from entry " +
                            std::to_string(c - 1) + " instead");
    pivot = c - 1;
  }
  if (pivot < 0) {
    pick.warnings.push_back("Remote setting \"level_funnel_loop_start_pivot\" " + std::to_string(pivot) +
                            " is below 0; looping from the start instead");
    pivot = 0;
  }
  // With 0 <= pivot < c each turn brings n down by at least n / c, so the loop ends.
  int n = levelNumber;
  while (n > c) n = (n % c) + (n / c) * pivot;
  if (n < 1 || n > c) {
    pick.funnelError = true;
    n = c;
  }
  pick.entry = n;
  const std::string& entry = entries[static_cast<size_t>(n - 1)];
  const auto id = TextParse::Int(entry);
  if (id && *id >= 1) {
    pick.levelId = *id;
    return pick;
  }
  // Not an id: a level of the game all the same, chosen by the entry's place.
  pick.levelId = levelCount > 0 ? (n - 1) % levelCount + 1 : 1;
  pick.warnings.push_back("Remote setting \"level_funnel_v1\": entry " + std::to_string(n) + " (\"" + entry +
                          "\") is not a level id above 0; using level " + std::to_string(pick.levelId));
  return pick;
}

}  // namespace hc
