#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/lib/Autopilot.h"
#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "app/lib/ScreenPilot.h"
#include "support/TempDir.h"

namespace hc::app {
namespace {

// Sets each panel's x, so the 0 given by callers is only a filler: -2.5 means the left panel was
// chosen, 2.5 the right.
RoadView::Gate Gate(float z, RoadView::Panel left, RoadView::Panel right) {
  left.x = -2.5f;
  right.x = 2.5f;
  return {z, {left, right}};
}

TEST(AutopilotTest, PanelResultsFollowTheirArithmetic) {
  struct Case {
    const char* kind;
    float value;
    int count;
    float result;
  } cases[] = {
      {"Add", 5, 3, 8},      {"Subtract", 4, 3, -1}, {"Multiply", 2, 7, 14},   {"Divide", 3, 10, 3},
      {"Divide", 0, 10, 10}, {"Power", 9, 4, 4},     {"Multiply", 1.5f, 3, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Autopilot::PanelResult({0, c.kind, c.value}, c.count), c.result) << c.kind << " " << c.value;
}

TEST(AutopilotTest, PicksThePanelWithTheBetterResult) {
  RoadView v;
  v.headCount = 3;
  v.minX = -4.5f, v.maxX = 4.5f;
  // x2 (6) beats +2 (5) for three soldiers; for one soldier +2 (3) beats x2 (2).
  v.gates = {Gate(12, {0, "Add", 2}, {0, "Multiply", 2})};
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 2.5f);
  v.headCount = 1;
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), -2.5f);
  // A bad panel on the left and a worse one on the right: the lesser loss.
  v.headCount = 10;
  v.gates = {Gate(12, {0, "Subtract", 3}, {0, "Divide", 2})};
  // 10 - 3 = 7 beats 10 / 2 = 5.
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), -2.5f);
}

TEST(AutopilotTest, TheNearestGateAheadDecidesAndPassedGatesDoNot) {
  RoadView v;
  v.headCount = 5;
  v.gates = {Gate(25, {0, "Add", 50}, {0, "Add", 1}), Gate(8, {0, "Add", 1}, {0, "Multiply", 3}),
             Gate(-3, {0, "Add", 90}, {0, "Add", 0})};
  // At z 8 tripling gives 15 against 6, so right wins; the richer left panels at 25 and -3 must
  // not count.
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 2.5f);
}

TEST(AutopilotTest, ThePanelIsClampedToTheRoadItMayReach) {
  RoadView v;
  v.headCount = 5;
  v.minX = -1.f, v.maxX = 1.f;
  v.gates = {Gate(10, {0, "Add", 1}, {0, "Add", 9})};
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 1.f);
}

TEST(AutopilotTest, SteersAroundAHazardInItsLane) {
  RoadView v;
  v.minX = -4.f, v.maxX = 4.f;
  v.hazards = {{0.f, 10.f, 1.5f}};
  const float lane = Autopilot::ChooseLane(v);
  // The hazard sits at x 0 with size 1.5, and the lane must keep twice that away.
  EXPECT_GE(std::abs(lane), 3.f) << lane;
  EXPECT_LE(std::abs(lane), 4.f);
  // A hazard far to the side, or behind, leaves the middle alone.
  v.hazards = {{-4.f, 10.f, 0.5f}, {0.f, -5.f, 1.5f}};
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 0.f);
}

TEST(AutopilotTest, AHazardBeforeTheGateMovesItOffThePanelCentre) {
  RoadView v;
  v.headCount = 2;
  v.minX = -4.5f, v.maxX = 4.5f;
  v.gates = {Gate(20, {0, "Multiply", 3}, {0, "Add", 1})};
  v.hazards = {{-2.5f, 10.f, 1.f}};
  const float lane = Autopilot::ChooseLane(v);
  EXPECT_GE(std::abs(lane + 2.5f), 2.5f) << "clear of the hazard: " << lane;
  // A hazard past the gate does not matter yet.
  v.hazards = {{-2.5f, 28.f, 1.f}};
  // Tripling two soldiers gives 6 against 3, so the left panel is the choice.
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), -2.5f);
}

// The whole crowd must clear a hazard, not only its middle; when nothing clears every hazard
// before the gate, the nearest row is passed clear first.
TEST(AutopilotTest, AWideCrowdDodgesWithItsWholeWidthAndTheNearestRowFirst) {
  RoadView v;
  v.minX = -4.f, v.maxX = 4.f;
  v.crowdHalfWidth = 2.f;
  v.hazards = {{1.f, 5.f, 1.f}};
  const float lane = Autopilot::ChooseLane(v);
  EXPECT_LE(lane, 1.f - 1.f - 2.f) << "the crowd's right side clears the hazard: " << lane;
  // Far ahead a row that closes the left too: the near one still decides.
  v.hazards.push_back({-3.f, 20.f, 1.5f});
  v.hazards.push_back({3.f, 20.f, 1.5f});
  EXPECT_LE(Autopilot::ChooseLane(v), -2.f);
}

// A floor button before the next gate draws the crowd over it (it sets a level system off on the
// enemies); one past the gate waits until the gate is passed.
TEST(AutopilotTest, ItStepsOnAFloorButtonBeforeTheGate) {
  RoadView v;
  v.headCount = 10;
  v.minX = -4.f, v.maxX = 4.f;
  v.gates = {Gate(20, {-2.5f, "Add", 5}, {2.5f, "Subtract", 5})};
  v.buttons = {{2.5f, 8.f}};
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 2.5f);
  v.buttons = {{2.5f, 25.f}};
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), -2.5f);
}

TEST(AutopilotTest, WithNowhereFreeItKeepsToItsChoice) {
  RoadView v;
  v.minX = -1.f, v.maxX = 1.f;
  v.hazards = {{0.f, 10.f, 3.f}};
  // The hazard spans -3 to 3, wider than the reachable -1 to 1.
  EXPECT_FLOAT_EQ(Autopilot::ChooseLane(v), 0.f);
}

// What the bot presses on each screen between runs, and when.
TEST(ScreenPilot, PressesTheWayOnAfterAMoment) {
  const double later = ScreenPilot::kDwellSeconds + 0.1;
  const struct {
    const char* screen;
    double seconds;
    bool fromRun;
    const char* press;
  } cases[] = {
      {"success", 0.5, true, ""},  // the screen shows for a moment first
      {"success", later, true, "buttonLevelEarnGet"},
      {"successIdle", later, true, "buttonLevelEarnGet"},
      {"fail", later, true, "buttonLevelEarnGet"},
      {"failChoice", later, true, "buttonRetry"},
      {"gunUpgrade", later, true, "buttonCloseGunUpgrade"},
      {"specialOffer", later, true, "buttonSpecialNoThanks"},
      {"rateUs", later, true, "NotNow"},
      {"advertisement", later, true, "Close"},
      {"advertisement", 25.0, true, "Skip"},  // one that never finishes
      {"game", later, true, ""},
      {"main", later, true, ""},  // the runner taps to start
      {"shop", later, true, ""},
      {"idle", ScreenPilot::kBaseVisitSeconds - 1, true, ""},
      {"idle", ScreenPilot::kBaseVisitSeconds, true, "IdlePlayButton"},
      {"idle", 600.0, false, ""},  // a base opened by itself stays the bot's to play
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScreenPilot::WayOn(c.screen, c.seconds, c.fromRun), c.press)
        << c.screen << " after " << c.seconds << " s";
}

// --bot plays on past a level's end (it stood on the first level's end screen for good), with the
// idle base's level end off and on (the shipped settings: the survivors cross into the base, the
// bot plays the base a while and presses PLAY).
TEST(ScreenPilot, TheBotPlaysOnIntoTheNextLevel) {
  for (const bool idle : {false, true}) {
    test::TempDir dir("hc-bot");
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.bot = true;
    o.frames = 60 * 150;
    o.dataDir = dir.path;
    if (idle)
      o.remoteSettings =
          (std::filesystem::path(std::getenv("HC_SOURCE_DIR")) / "data" / "remote_settings.json").string();
    std::string error;
    const nlohmann::json s = RunHeadless(o, &error);
    ASSERT_FALSE(s.is_null()) << error;
    EXPECT_GE(s["level"].get<int>(), 2) << (idle ? "idle on: " : "idle off: ") << s.dump();
    if (idle) {
      ASSERT_TRUE(s["idle"]["crossing"].is_object()) << s.dump();
      EXPECT_GT(s["idle"]["crossing"]["crossed"].get<int>(), 0);
    }
  }
}

}  // namespace
}  // namespace hc::app
