#pragma once
// Breeds the next run's army in the base. Once the barrack stands ("manpower10" >= 1) it sends
// one stickman to the next free place of the stickman area every `normalGenerationRate` seconds
// ("idle_man_generation_time", indexed by the barrack's level - 1); once the boss generator stands
// ("bosscount0" >= 1) and the boss upgrade is bought, one boss every `bossGenerationRate` seconds
// ("idle_boss_generation_time"). Breeding for an area stops while it is full and starts again when
// a place is added. Stepped by its owner (`Advance`).

#include <functional>
#include <vector>

#include "platform/Math.h"

namespace hc {

class AssemblyController;
class Preferences;

class StickmanGenerator {
 public:
  static constexpr const char* kBarrackLevelKey = "manpower10";
  static constexpr const char* kBossGeneratorLevelKey = "bosscount0";
  static constexpr const char* kBuiltBarrackKey = "BuiltBarrack";
  static constexpr int kBarrackType = 0, kBossGeneratorType = 5;

  float normalGenerationRate = 50.f;
  float bossGenerationRate = 50.f;
  bool generatingStickman = false, generatingBoss = false;
  std::vector<int> stickmanGenerationTimes, bossGenerationTimes;
  int stickmenSent = 0, bossesSent = 0;

  // The level of a building kind; the stored "manpower10" / "bosscount0" when unset.
  std::function<int(int buildingType)> buildingLevel;
  int BuildingLevel(const Preferences& prefs, int buildingType) const;

  // A stickman (isBoss false) or boss sent to place `slot` of its area; the glue shows it walking.
  std::function<void(bool isBoss, int slot)> onSent;

  // Reads the stored building levels and starts what they allow.
  void Start(Preferences& prefs, AssemblyController& assembly);
  // A building's level changed (isStart: the start-up report, ignored).
  void OnBuildingUpgraded(int buildingType, int level, bool isStart, Preferences& prefs, AssemblyController& assembly);
  void CheckStickmanGeneration();
  void CheckBossGeneration(Preferences& prefs);
  void SetStickmanGenerationRate(Preferences& prefs);
  void SetBossGenerationRate(Preferences& prefs);
  void Advance(float dt, AssemblyController& assembly);

 private:
  static float RateAt(const std::vector<int>& times, int level);
  double stickmanLeft_ = 0.0, bossLeft_ = 0.0;
};

}  // namespace hc
