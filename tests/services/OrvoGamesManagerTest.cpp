/*
 * Plays the service glue inside a full game session: vibrations and the gate between them, level
 * events sent to the analytics sink, and the helpers of the promotional build. Tests reach the
 * glue through SessionSignals or by direct calls, then read the result from the recording haptics,
 * the sink, the preferences and the scene. The session has to be started first, as the glue is
 * found through its static instance handle.
 */
#include <gtest/gtest.h>

#include "core/DeviceQualityManager.h"
#include "core/SettingSwitches.h"
#include "platform/Scene.h"
#include "platform/render/RenderSettings.h"
#include "services/OrvoGamesManager.h"
#include "services/ServicesFixture.h"

namespace hc::test {
namespace {

using OrvoGames::VibrateTypes;

// The quality flag is static, so it is reset before Start and again on destruction: a flag set by
// one test would otherwise reach later sessions, including those not built from this struct.
// Resetting the warnings lets a test count a message logged once, whichever test ran before it.
struct HapticsSession : ServicesSession {
  HapticsSession() {
    DeviceQualityManager::ResetForTests();
    SettingSwitches::ResetWarnings();
    Start();
  }
  ~HapticsSession() { DeviceQualityManager::ResetForTests(); }
  OrvoGamesManager& glue() { return *OrvoGamesManager::instance.Get(); }
};

TEST(OrvoGamesManager, ABurstPlaysOnePulseAndTheGateReopensAfterItsGap) {
  HapticsSession s;
  // No frame runs between the ten raises, so the gate closed by the first pulse stays closed and
  // drops the other nine.
  for (int i = 0; i < 10; ++i) SessionSignals::OnVibrate.Raise(VibrateTypes::Light);
  ASSERT_EQ(s.haptics->pulses.size(), 1u);
  EXPECT_FLOAT_EQ(s.haptics->pulses[0].first, 0.25f);
  EXPECT_FALSE(s.glue().canVibrate());
  // RunFrames turns 0.1 s into int(0.1 * 60 + 0.5) = 6 frames, long enough for the gap after a
  // Light pulse.
  s.RunFrames(0.1);
  EXPECT_TRUE(s.glue().canVibrate());
  s.glue().VibrationType(VibrateTypes::Heavy);
  ASSERT_EQ(s.haptics->pulses.size(), 2u);
  EXPECT_GT(s.haptics->pulses[1].first, s.haptics->pulses[0].first) << "heavy is stronger than light";
}

TEST(OrvoGamesManager, EveryPatternHasAPulseAndAnUnknownValuePlaysNothing) {
  for (int v = 0; v <= 6; ++v) {
    // The pulse starts zeroed, so a pattern that returned true without filling it in would fail
    // the two checks below.
    OrvoGamesManager::Pulse p{};
    EXPECT_TRUE(OrvoGamesManager::PatternOf(static_cast<VibrateTypes>(v), p)) << v;
    EXPECT_GT(p.strength, 0.f);
    EXPECT_GT(p.seconds, 0.f);
  }
  HapticsSession s;
  s.glue().VibrationType(static_cast<VibrateTypes>(42));
  EXPECT_TRUE(s.haptics->pulses.empty());
  EXPECT_TRUE(s.glue().canVibrate()) << "nothing played, the gate is not used up";
}

TEST(OrvoGamesManager, VibrationOffOrAReducedQualityMachinePlaysNothingAndKeepsTheGate) {
  {
    HapticsSession s;
    s.engine.prefs().SetInt("Vibration", 0);
    s.glue().VibrationType(VibrateTypes::Success);
    EXPECT_TRUE(s.haptics->pulses.empty());
    EXPECT_TRUE(s.glue().canVibrate());
    // No frame runs between the two calls, so the pulse that follows also shows that the refused
    // one left the gate open.
    s.engine.prefs().SetInt("Vibration", 1);
    s.glue().VibrationType(VibrateTypes::Success);
    EXPECT_EQ(s.haptics->pulses.size(), 1u);
  }
  {
    HapticsSession s;
    // Set after the session is built, because its constructor resets the flag.
    DeviceQualityManager::IsMediumLowQuality = true;
    s.glue().VibrationType(VibrateTypes::Medium);
    EXPECT_TRUE(s.haptics->pulses.empty());
  }
}

TEST(OrvoGamesManager, AVibrationSettingOfTheWrongTypeCountsAsOnAndIsLoggedOnce) {
  HapticsSession s;
  s.engine.prefs().SetString("Vibration", "off");
  s.glue().VibrationType(VibrateTypes::Light);
  // The gate has to reopen first, or the second Light would be dropped whatever the setting says.
  s.RunFrames(0.1);
  s.glue().VibrationType(VibrateTypes::Light);
  EXPECT_EQ(s.haptics->pulses.size(), 2u);
  EXPECT_EQ(s.log.Count("preference \"Vibration\""), 1);
}

TEST(OrvoGamesManager, TheLevelHookReportsStartedAndCompletedButNotFailed) {
  HapticsSession s;
  s.game().StartGame();
  auto started = s.sink->Named("level_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].level, s.game().activeLevel + 1);
  ASSERT_EQ(started[0].params.size(), 1u);
  EXPECT_EQ(started[0].params[0].first, "level_id");
  // Fail comes before Complete, so the report of Complete proves the hook was listening when Fail
  // went unreported.
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Fail, 1);
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Complete, 1);
  EXPECT_EQ(s.sink->Count("level_completed"), 1);
  EXPECT_EQ(s.sink->Count("level_failed"), 0);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

TEST(OrvoGamesManager, ThePromotionalBuildStartsRichOnceAndItsGreenScreenComesBack) {
  HapticsSession s;
  OrvoGamesManager& glue = s.glue();
  s.engine.prefs().SetString("WeaponItem_3", "Locked");
  glue.ApplyCreativeStart();
  EXPECT_EQ(s.engine.prefs().GetInt("GoldCounter"), 90000);
  EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_12"), "Obtained");
  EXPECT_EQ(s.engine.prefs().GetString("CharacterItem_5"), "Obtained");
  EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_0"), "Obtained");
  // A second hand-out would write Obtained over this Selected, which makes it visible.
  s.engine.prefs().SetString("WeaponItem_3", "Selected");
  glue.ApplyCreativeStart();
  EXPECT_EQ(s.engine.prefs().GetString("WeaponItem_3"), "Selected")
      << "the items are handed out on the first start only";

  auto* look = s.engine.scene().CreateObject("Look")->AddComponent<RenderSettings>();
  const Color before = look->look.horizonColor;
  GameObject* buildings = s.engine.scene().CreateObject("Buildings");
  glue.GreenScreenOpen();
  EXPECT_FLOAT_EQ(look->look.horizonColor.g, 1.f);
  EXPECT_FLOAT_EQ(look->look.horizonColor.r, 0.f);
  EXPECT_FLOAT_EQ(buildings->transform().localScale().x, 0.f);
  glue.GreenScreenOpen();  // twice: the look's own colour is still the one that comes back
  glue.GreenScreenClose();
  EXPECT_FLOAT_EQ(look->look.horizonColor.r, before.r);
  EXPECT_FLOAT_EQ(buildings->transform().localScale().x, 1.f);

  glue.ResetDefault();
  EXPECT_FLOAT_EQ(s.engine.prefs().GetFloat("upwardDistance"), 15.f);
  EXPECT_FLOAT_EQ(s.engine.prefs().GetFloat("rotationXValue"), 50.f);
}

}  // namespace
}  // namespace hc::test
