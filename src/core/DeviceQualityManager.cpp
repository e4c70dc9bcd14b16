/*
 * Chooses a quality level when the component wakes and can lower it later from measured frame
 * times. The choice at waking tries a forced level first, then the flags left by an earlier scene,
 * then the machine's figures, and what it picks goes through Apply into the shared
 * QualitySettings. Update averages frame times over windows and hands over to StepDown. The flags
 * and `steppedDown_` are static and carry over between scenes, while the window counters belong to
 * the component and start afresh.
 */
#include "core/DeviceQualityManager.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LaunchOptions.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {

DeviceQualityManager::Choice DeviceQualityManager::Classify(int memoryMB, int processorMHz) {
  // The order of the tests decides: 1024 MB at 1800 MHz stops at the clock test and gets
  // medium-low, and only with a faster clock does 1024 MB reach the test for low.
  if (memoryMB >= 2049 && memoryMB <= 5120) return Choice::MediumLow;
  if (processorMHz <= 2199) return Choice::MediumLow;
  if (memoryMB <= 2048) return Choice::Low;
  return Choice::Unchanged;
}

void DeviceQualityManager::ResetForTests() {
  IsLowQuality = IsMediumLowQuality = false;
  steppedDown_ = false;
  QualitySettings::Current() = QualitySettings{};
}

void DeviceQualityManager::Awake() { AdjustQualityBasedOnMemory(); }

void DeviceQualityManager::Apply(QualityLevel level) {
  QualitySettings::Current() = QualitySettings::For(level);
  Engine& engine = Engine::Get();
  // About 30 physics steps a second; High leaves the engine's step as it is.
  if (level != QualityLevel::High) engine.time().SetFixedDeltaTime(0.0333334f);
}

void DeviceQualityManager::AdjustQualityBasedOnMemory() {
  const DeviceInfo& device = Engine::Get().device();
  const std::string& forced = LaunchOptions::Get().quality;
  if (!forced.empty()) {
    QualityLevel level = QualityLevel::High;
    if (!ParseQualityLevel(forced, level)) {
      Log::Warning("quality \"" + forced + "\" is not low, medium or high; the machine decides");
    } else {
      forced_ = true;
      if (level == QualityLevel::Low) SetQualityLow();
      if (level == QualityLevel::Medium) SetQualityMediumLow();
      if (level == QualityLevel::High) Apply(QualityLevel::High);
      // Leaving here also skips the event below, so a forced level is not reported as the
      // machine's result.
      return;
    }
  }
  // Decided once per run of the app; a new scene repeats the same answer.
  if (IsLowQuality || IsMediumLowQuality) {
    Apply(IsLowQuality ? QualityLevel::Low : QualityLevel::Medium);
    return;
  }
  if (steppedDown_) return;
  const Choice choice = Classify(device.systemMemoryMB, device.processorFrequencyMHz);
  if (choice == Choice::Unchanged) return;
  if (choice == Choice::Low)
    SetQualityLow();
  else
    SetQualityMediumLow();
  // The event reports the medium-low index whichever level was chosen, as the dashboards expect.
  SendDeviceSettingsEvent(MEDIUM_LOW_QUALITY, device.systemMemoryMB, device.processorFrequencyMHz);
}

void DeviceQualityManager::SetQualityLow() {
  IsLowQuality = true;
  // A step down from medium arrives with this flag set; clearing it keeps a single flag raised.
  IsMediumLowQuality = false;
  Apply(QualityLevel::Low);
}

void DeviceQualityManager::SetQualityMediumLow() {
  IsMediumLowQuality = true;
  Apply(QualityLevel::Medium);
}

void DeviceQualityManager::SendDeviceSettingsEvent(int qualityIndex, int memorySize, int processorSpeed) {
  const GameManager* gm = GameManager::Instance.Get();
  EventManager::Log("device_quality_setting", gm ? gm->activeLevel + 1 : -1,
                    {{"quality_index", qualityIndex}, {"memory", memorySize}, {"processor", processorSpeed}});
}

void DeviceQualityManager::Update() {
  if (forced_ || steppedDown_ || QualitySettings::Current().level == QualityLevel::Low) return;
  const Time& time = Engine::Get().time();
  // Unscaled time, so slowing or stopping the game clock does not distort the measurement.
  windowTime_ += time.unscaledDeltaTime();
  ++windowFrames_;
  if (windowTime_ < windowSeconds) return;
  // For example, 50 frames in 2 seconds average 0.04 s, over the default budget of 0.033 s, while
  // 80 frames average 0.025 s and pass.
  const double mean = windowTime_ / windowFrames_;
  windowTime_ = 0;
  windowFrames_ = 0;
  // The first window holds the level's building and the first frames' uploads.
  if (firstWindow_) {
    firstWindow_ = false;
    return;
  }
  // One window within budget resets the count. With the default values the earliest step down
  // comes after about 8 seconds: the dropped first window and three slow ones.
  windowsOver_ = mean > frameBudget ? windowsOver_ + 1 : 0;
  if (windowsOver_ >= windowsOverBudget) StepDown();
}

void DeviceQualityManager::StepDown() {
  steppedDown_ = true;
  // Read before the setters below replace the current level, since both the choice and the log
  // line need the old one.
  const QualityLevel from = QualitySettings::Current().level;
  const Choice to = from == QualityLevel::High ? Choice::MediumLow : Choice::Low;
  if (to == Choice::Low)
    SetQualityLow();
  else
    SetQualityMediumLow();
  Log::Info(std::string("frames stay over ") + std::to_string(static_cast<int>(frameBudget * 1000.f + 0.5f)) +
            " ms: quality lowered from " + QualityLevelName(from) + " to " +
            QualityLevelName(QualitySettings::Current().level));
  const DeviceInfo& device = Engine::Get().device();
  // Here the index follows the level chosen: 0 for low, 2 for medium-low.
  SendDeviceSettingsEvent(to == Choice::Low ? LOW_QUALITY : MEDIUM_LOW_QUALITY, device.systemMemoryMB,
                          device.processorFrequencyMHz);
}

}  // namespace hc
