#pragma once
// The monument's grid of currency items: it fills item by item over time up to the layers its
// building's level allows, and the avatar empties it from the top by standing in its collect zone.
//
// The grid is stored as its visible count ("CurrencyGeneratedCount") and the wall-clock second it
// was stored ("CurrencyGeneratedTime"). On the next start the grid catches up for the time the
// game was closed: one item per `generateFrequency`, for at most kMaxCatchUpSeconds, never past
// the grid's limit, and nothing for a clock set back (the time counts from the new start then).
//
// Stepped by its owner (`Advance`), so the window, headless runs and tests run it the same way.

#include <cstdint>
#include <functional>

namespace hc {

class IdleCarrier;
class Preferences;
class RemoteSettings;

class CurrencyGenerator {
 public:
  static constexpr const char* kCountKey = "CurrencyGeneratedCount";
  static constexpr const char* kTimeKey = "CurrencyGeneratedTime";
  static constexpr const char* kFrequencyKey = "idle_monument_currency_generation";
  static constexpr const char* kCollectPaceKey = "idle_currency_collect_pace";
  // Longest absence the grid catches up for.
  static constexpr int64_t kMaxCatchUpSeconds = 8 * 3600;

  int bindedBuildingType = 7;  // the monument (Statue)
  int gridWidth = 3, gridHeight = 3;
  int itemKind = 0;
  int neededUpgradeForNextFloor = 1;
  int maxUpLimit = 3;
  int stackUpLimit = 0;
  int index = 0;
  bool isGenerating = false;
  float generateFrequency = 3.f;
  float generateStartDelay = 2.5f;
  bool isCollecting = false;
  double waitTime = 0.5;
  float waiter = 0.2f;

  // Seconds since 1970 of the wall clock; tests set their own.
  static inline std::function<int64_t()> wallClock;
  static int64_t Now();

  int StackLimit() const { return gridWidth * gridHeight * stackUpLimit; }
  int Capacity() const { return gridWidth * gridHeight * maxUpLimit; }

  void ReadRemotes(const RemoteSettings& remote);
  // The stored grid plus the catch-up for the time away; filling starts after the start delay.
  void Restore(Preferences& prefs);
  void Store(Preferences& prefs) const;
  // The bound building's level (isStart: its start-up report).
  void OnBuildingLevel(int level, bool isStart);
  void StartGenerating(float delay);
  void StopGenerating();
  // Moves the fill routine on by `dt` seconds of game time.
  void Advance(float dt);
  // One pick-up while the avatar stands in the collect zone (every physics step); true when an
  // item went to the carrier. The first pick-up is at once, later ones `waiter` apart.
  bool OnPlayerCollect(double now, IdleCarrier& carrier);

  // Items shown or taken, for the glue that draws the grid: (place index, visible).
  std::function<void(int, bool)> onPlaceChanged;
  int generatedTotal = 0;  // items filled since creation (catch-up included)

 private:
  void FillOne();
  void FillTo(int count);
  double delayLeft_ = 0.0;
  int restored_ = 0;  // the stored count with its catch-up, filled as far as the limit allows
};

}  // namespace hc
