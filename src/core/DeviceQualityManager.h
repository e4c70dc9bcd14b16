#pragma once
// Fits the rendering to the machine. At creation the machine is classified by its memory and
// processor clock (as the engine reports them); a weak one gets a lower quality level (no
// multisampling, a lower resolution scale, fewer figure details), no vertical sync and a slower
// physics step, and the choice is published as two flags other code reads to skip costly effects
// (haptic pulses, flashes). `--quality low|medium|high` forces a level instead.
//
//   memory (MB)   processor <= 2199 MHz   processor >= 2200 MHz
//   <= 2048       medium-low              low
//   2049-5120     medium-low              medium-low
//   > 5120        medium-low              unchanged (high)
//
// While the game runs, a frame time that stays above the budget (three windows of two seconds in a
// row) steps the quality down one level, once per run of the app. Forced levels never step.

#include "platform/Component.h"
#include "platform/QualitySettings.h"

namespace hc {

class DeviceQualityManager : public Component {
 public:
  int MEDIUM_QUALITY = 1;
  int LOW_QUALITY = 0;
  int MEDIUM_LOW_QUALITY = 2;
  // Set for the rest of the process once chosen; at most one of them is set.
  static inline bool IsLowQuality = false;
  static inline bool IsMediumLowQuality = false;

  float frameBudget = 1.f / 30.f;  // seconds of real time per frame
  float windowSeconds = 2.f;
  int windowsOverBudget = 3;

  enum class Choice { Unchanged, MediumLow, Low };
  static Choice Classify(int memoryMB, int processorMHz);

  void AdjustQualityBasedOnMemory();
  void SetQualityLow();
  void SetQualityMediumLow();
  void SendDeviceSettingsEvent(int qualityIndex, int memorySize, int processorSpeed);

  static bool SteppedDown() { return steppedDown_; }
  // Back to a machine never classified (tests).
  static void ResetForTests();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StepDown();
  static void Apply(QualityLevel level);
  static inline bool steppedDown_ = false;
  bool forced_ = false;
  double windowTime_ = 0;
  int windowFrames_ = 0;
  int windowsOver_ = 0;
  bool firstWindow_ = true;
};

}  // namespace hc
