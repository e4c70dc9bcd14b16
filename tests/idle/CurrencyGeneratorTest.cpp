/*
 * Checks a generator that fills a layered grid with items over time, hands them to a carrier and
 * catches up for the time the game was closed. Play time is passed in through Advance, while time
 * away is the difference between the stamp written by Store and the wall clock read by Restore,
 * which a fake clock replaces here. The building's level sets how many items fit, and that limit
 * also bounds the catch-up.
 */
#include <gtest/gtest.h>

#include "idle/CurrencyGenerator.h"
#include "idle/IdleEconomyFixture.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc::test {
namespace {

// Replaces the static clock hook for one test. The lambda holds this object's address, so the
// object must stay in place while generators use it, and the destructor clears the hook so that
// later tests do not call into a dead object.
struct FakeClock {
  explicit FakeClock(int64_t start) : now(start) {
    CurrencyGenerator::wallClock = [this] { return now; };
  }
  ~FakeClock() { CurrencyGenerator::wallClock = nullptr; }
  int64_t now;
};

// A 3 x 3 grid, so each layer holds nine items, and by default every second level adds a layer.
CurrencyGenerator Grid(int level, int perFloor = 2) {
  CurrencyGenerator g;
  g.gridWidth = 3;
  g.gridHeight = 3;
  g.neededUpgradeForNextFloor = perFloor;
  g.OnBuildingLevel(level, true);
  return g;
}

// Steps in small slices as frames would. The summed floats are not exact, so callers allow a
// little extra time.
void Fill(CurrencyGenerator& g, float seconds) {
  for (float t = 0.f; t < seconds; t += 0.02f) g.Advance(0.02f);
}

TEST(CurrencyGenerator, TheBuildingsLevelSetsTheLayersAndTheGridFillsOverTime) {
  // Layers are level / 2 in whole numbers, at most three: level 5 gives 2 layers or 18 items, and
  // level 20 stops at 27.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 9}, {5, 18}, {7, 27}, {20, 27}};
  for (auto [level, limit] : cases) {
    CurrencyGenerator g = Grid(level);
    g.StartGenerating(g.generateStartDelay);
    Fill(g, 200.f);
    EXPECT_EQ(g.index, limit) << "level " << level;
    EXPECT_FALSE(g.isGenerating) << "a full grid stops filling";
  }
  CurrencyGenerator g = Grid(2);
  g.StartGenerating(2.5f);
  Fill(g, 2.5f + 3.f * 3 + 0.01f);  // the delay, then one item every 3 s
  // The first item comes as the delay ends, so they arrive at 2.5, 5.5, 8.5 and 11.5 s, and the
  // run lasts 11.51 s.
  EXPECT_EQ(g.index, 4);
  g.OnBuildingLevel(4, false);
  Fill(g, 200.f);
  EXPECT_EQ(g.index, 18) << "a level-up gives a layer and filling goes on";
}

TEST(CurrencyGenerator, PickUpsComeFromTheTopAtTheirPaceAndStopWhenTheStackIsFull) {
  CurrencyGenerator g = Grid(2);
  g.StartGenerating(0.f);
  Fill(g, 100.f);
  ASSERT_EQ(g.index, 9);
  CountingCarrier carrier;
  carrier.limit = 3;
  EXPECT_TRUE(g.OnPlayerCollect(10.0, carrier)) << "the first pick-up is at once";
  EXPECT_FALSE(g.OnPlayerCollect(10.1, carrier)) << "the next waits for the pace (0.2 s)";
  // The pace counts from the last pick-up that worked. Had the refused try at 10.1 restarted the
  // wait, this one would come too early.
  EXPECT_TRUE(g.OnPlayerCollect(10.21, carrier));
  EXPECT_TRUE(g.OnPlayerCollect(10.42, carrier));
  EXPECT_FALSE(g.OnPlayerCollect(10.63, carrier)) << "the stack is full";
  EXPECT_EQ(carrier.items[0], 3);
  EXPECT_EQ(g.index, 6);
  // Filling had stopped at nine; with six left there is room again.
  EXPECT_TRUE(g.isGenerating) << "a pick-up starts filling again";
}

TEST(CurrencyGenerator, CatchesUpForTheTimeAwayBoundedAndNeverForAClockSetBack) {
  struct Case {
    const char* what;
    int64_t away;  // seconds between leaving and coming back
    int stored, expected;
  };
  // A 10 x 10 grid of three layers (300 places), one item every 60 s.
  const Case cases[] = {
      {"closed for an hour", 3600, 5, 65},
      {"closed for three days: the grid is full", 3 * 24 * 3600, 5, 300},
      {"clock set back an hour", -3600, 5, 5},
      {"opened again at once", 0, 5, 5},
  };
  for (const Case& c : cases) {
    FakeClock clock(2'000'000'000);
    Preferences prefs;
    CurrencyGenerator before;
    before.gridWidth = before.gridHeight = 10;
    before.OnBuildingLevel(3, true);
    before.generateFrequency = 60.f;
    before.StartGenerating(0.f);
    while (before.index < c.stored) before.Advance(1.f);
    before.Store(prefs);

    // An hour at one item per 60 s adds 60 to the stored 5. A negative difference must add nothing
    // and take nothing away.
    clock.now += c.away;
    CurrencyGenerator after;
    after.gridWidth = after.gridHeight = 10;
    after.generateFrequency = 60.f;
    // No level is known yet, so the restored count must not be cut to an empty grid before the
    // level arrives.
    after.Restore(prefs);
    after.OnBuildingLevel(3, true);  // the building's start report may come second
    EXPECT_EQ(after.index, std::min(c.expected, 300)) << c.what;
    EXPECT_TRUE(after.isGenerating || after.index == 300) << c.what;
  }
}

TEST(CurrencyGenerator, TheBoundIsEightHoursOfItemsAndTheClockCountsFromTheNewStartAfterASetBack) {
  FakeClock clock(2'000'000'000);
  Preferences prefs;
  prefs.SetInt(CurrencyGenerator::kCountKey, 0);
  prefs.SetString(CurrencyGenerator::kTimeKey, std::to_string(clock.now - 30 * 24 * 3600));
  CurrencyGenerator g;
  g.gridWidth = g.gridHeight = 100;  // room for more than the bound
  g.maxUpLimit = 1;
  g.generateFrequency = 600.f;
  g.OnBuildingLevel(1, true);
  g.Restore(prefs);
  // 30 days away count as 8 h: 28800 s / 600 s = 48 items, far below the 10000 places of the
  // layer.
  EXPECT_EQ(g.index, 8 * 6) << "eight hours at one item per ten minutes";

  // Set back: nothing extra now, and the stamp stored on leaving is the new clock's.
  g.Store(prefs);
  // A stamp two hours ahead of the clock is what a clock set back leaves behind.
  prefs.SetString(CurrencyGenerator::kTimeKey, std::to_string(clock.now + 7200));
  CurrencyGenerator h = g;
  // Emptied so that the 48 below can come from nowhere but the stored count.
  h.index = 0;
  h.Restore(prefs);
  EXPECT_EQ(h.index, 48);
  h.Store(prefs);
  // If the future stamp stayed, the time away would count as negative until the clock had passed
  // it.
  EXPECT_EQ(prefs.GetString(CurrencyGenerator::kTimeKey), std::to_string(clock.now));
}

TEST(CurrencyGenerator, BrokenStoredValuesFallBackAndRemotesSetThePace) {
  FakeClock clock(2'000'000'000);
  Preferences prefs;
  prefs.SetInt(CurrencyGenerator::kCountKey, 5000);
  prefs.SetString(CurrencyGenerator::kTimeKey, "yesterday");
  CurrencyGenerator g = Grid(7);
  g.Restore(prefs);
  EXPECT_EQ(g.index, 27) << "clamped to the grid, no catch-up from a broken stamp";

  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(R"({"idle_monument_currency_generation": 1.5, "idle_currency_collect_pace": 0.4})", "t"));
  g.ReadRemotes(remote);
  EXPECT_FLOAT_EQ(g.generateFrequency, 1.5f);
  EXPECT_FLOAT_EQ(g.waiter, 0.4f);
  // The zero is replaced by the default of 3 s, not by the 1.5 s read before.
  ASSERT_TRUE(remote.LoadText(R"({"idle_monument_currency_generation": 0})", "t"));
  g.ReadRemotes(remote);
  EXPECT_FLOAT_EQ(g.generateFrequency, 3.f) << "a zero pace would fill the grid in one frame";
}

}  // namespace
}  // namespace hc::test
