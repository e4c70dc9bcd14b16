/*
 * Checks how device memory and clock speed turn into a quality choice, and how that choice reaches
 * the global quality settings, the static flags, the fixed time step and one analytics event.
 * Every scene test builds a QualityScene, whose constructor sets up the machine and then adds the
 * manager, so the result can be read straight afterwards. The later tests run frames of a chosen
 * length to see when quality drops while the app is running.
 */
#include <gtest/gtest.h>

#include "core/DeviceQualityManager.h"
#include "core/LaunchOptions.h"
#include "core/SessionTestSupport.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hc::test {
namespace {

using Choice = DeviceQualityManager::Choice;

// The flags and launch options are shared by the whole process, so they are reset on both sides of
// a scene; otherwise one test's choice would leak into the next.
struct QualityScene {
  explicit QualityScene(int memoryMB = 16384, int mhz = 3600, const std::string& forced = "") {
    DeviceQualityManager::ResetForTests();
    LaunchOptions::Get().quality = forced;
    // The sink and the device numbers must be in place before the manager is added, because the
    // tests expect its event and its choice without stepping a frame.
    sink = &engine.analytics().EmplaceSink<RecordingAnalyticsSink>();
    engine.device().systemMemoryMB = memoryMB;
    engine.device().processorFrequencyMHz = mhz;
    manager = engine.scene().CreateObject("Quality")->AddComponent<DeviceQualityManager>();
  }
  ~QualityScene() {
    LaunchOptions::Get().quality.clear();
    DeviceQualityManager::ResetForTests();
  }
  // Declared before the engine, so it is built first and destroyed last and covers the engine's
  // whole life.
  LogCapture log;
  Engine engine;
  RecordingAnalyticsSink* sink = nullptr;
  DeviceQualityManager* manager = nullptr;
};

TEST(DeviceQualityManager, ClassifiesByMemoryAndClock) {
  struct Case {
    int memory, mhz;
    Choice choice;
  };
  // The values sit on the edges: 2048 MB is Low at 2200 MHz but MediumLow at 2199, and at 2200 MHz
  // 5121 MB is Unchanged, while 5120 MB is MediumLow even at 4000.
  const Case cases[] = {
      {2048, 2200, Choice::Low},        {2048, 2199, Choice::MediumLow}, {5121, 2200, Choice::Unchanged},
      {5120, 4000, Choice::MediumLow},  {2049, 4000, Choice::MediumLow}, {5120, 1000, Choice::MediumLow},
      {16384, 1800, Choice::MediumLow}, {1024, 3000, Choice::Low},       {32768, 3000, Choice::Unchanged},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceQualityManager::Classify(c.memory, c.mhz), c.choice) << c.memory << " MB " << c.mhz;
}

TEST(DeviceQualityManager, AWeakMachineGetsLowerQualityAFlagASlowerStepAndOneEvent) {
  struct Case {
    int memory, mhz;
    QualityLevel level;
    bool low, mediumLow;
  };
  const Case cases[] = {
      {2048, 2200, QualityLevel::Low, true, false},
      {4096, 3000, QualityLevel::Medium, false, true},
      {16384, 3600, QualityLevel::High, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    QualityScene s(c.memory, c.mhz);
    EXPECT_EQ(QualitySettings::Current().level, c.level);
    EXPECT_EQ(DeviceQualityManager::IsLowQuality, c.low);
    EXPECT_EQ(DeviceQualityManager::IsMediumLowQuality, c.mediumLow);
    const bool changed = c.level != QualityLevel::High;
    EXPECT_EQ(QualitySettings::Current().multisampling, !changed);
    // A lowered machine runs about 30 fixed steps a second instead of 50.
    EXPECT_NEAR(s.engine.time().fixedDeltaTime(), changed ? 0.0333334f : 1.f / 50.f, changed ? 1e-6 : 0.02);
    auto events = s.sink->Named("device_quality_setting");
    // Must be an ASSERT: the lines below index events[0], which would be out of bounds on an empty
    // list.
    ASSERT_EQ(events.size(), changed ? 1u : 0u);
    if (!changed) continue;
    EXPECT_EQ(events[0].level, -1) << "no session yet";
    EXPECT_EQ(std::get<int>(events[0].params[0].second), 2) << "the medium-low index, whichever level";
    EXPECT_EQ(std::get<int>(events[0].params[1].second), c.memory);
    EXPECT_EQ(std::get<int>(events[0].params[2].second), c.mhz);
  }
}

TEST(DeviceQualityManager, QualityOnTheCommandLineWinsOverTheMachine) {
  {
    // By the table above 1024 MB at 3000 MHz classifies as Low, so High can only come from the
    // option.
    QualityScene s(1024, 3000, "high");
    EXPECT_EQ(QualitySettings::Current().level, QualityLevel::High);
    EXPECT_FALSE(DeviceQualityManager::IsLowQuality);
  }
  {
    QualityScene s(32768, 4000, "low");
    EXPECT_EQ(QualitySettings::Current().level, QualityLevel::Low);
    EXPECT_TRUE(DeviceQualityManager::IsLowQuality);
    EXPECT_FALSE(QualitySettings::Current().figureDetails);
    EXPECT_LT(QualitySettings::Current().resolutionScale, 1.f);
  }
}

TEST(DeviceQualityManager, FramesThatStayOverBudgetStepQualityDownOnce) {
  QualityScene s;
  ASSERT_EQ(QualitySettings::Current().level, QualityLevel::High);
  // Four seconds at 60 frames a second.
  s.engine.Run(60 * 4, 1 / 60.f);  // fast frames: nothing changes
  EXPECT_FALSE(DeviceQualityManager::SteppedDown());
  // A short stall does not count; frames that stay slow do.
  s.engine.Run(20, 0.05f);
  s.engine.Run(120, 1 / 60.f);
  EXPECT_FALSE(DeviceQualityManager::SteppedDown());
  // 180 frames of 0.05 s are nine seconds on end at 20 frames a second; the stall above lasted one
  // second and was followed by two fast ones.
  s.engine.Run(20 * 9, 0.05f);
  EXPECT_TRUE(DeviceQualityManager::SteppedDown());
  EXPECT_EQ(QualitySettings::Current().level, QualityLevel::Medium);
  EXPECT_TRUE(s.log.Contains("quality lowered from high to medium"));
  s.engine.Run(20 * 30, 0.05f);
  EXPECT_EQ(QualitySettings::Current().level, QualityLevel::Medium) << "once per run of the app";
}

TEST(DeviceQualityManager, AForcedLevelNeverSteps) {
  QualityScene s(16384, 3600, "high");
  // Thirty slow seconds, far more than the nine that lower an unforced level.
  s.engine.Run(20 * 30, 0.05f);
  EXPECT_EQ(QualitySettings::Current().level, QualityLevel::High);
}

}  // namespace
}  // namespace hc::test
