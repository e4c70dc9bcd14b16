#pragma once
// The crowd's arithmetic, kept apart from the components so that every rule can be checked on its
// own: how far the crowd may steer, where the head-count label floats, how many bosses a level
// starts with, which finish place a soldier takes, what a gate or a merge does to the head-count,
// how distance scaling squeezes the cluster and how often a soldier fires.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace hc {

struct CrowdRules {
  // Every soldier's navigation agent radius while the crowd is not squeezed.
  static constexpr float kAgentRadius = 0.4f;
  // Below this head-count distance scaling never squeezes the crowd.
  static constexpr int kScalingMinCount = 20;
  // Local |x| (in the follower's frame) at which a soldier presses against the road's side.
  static constexpr float kScalingEdgeX = 4.f;
  // Steering gains and the forward/backward range of the optional vertical steering.
  static constexpr float kSteerGainX = 1500.f;
  static constexpr float kSteerGainZ = 1750.f;
  // Steering moves the crowd by the drag's length, whatever the frame rate: the gains apply to the
  // frame time of the 60 fps the game is tuned for (times the time scale, so a paused game does not
  // steer), not to the frame time of the display, which would make the same drag move the crowd
  // five times less on a 333 fps display than on a 60 fps one.
  static constexpr float kSteerFrameTime = 1.f / 60.f;
  // The soldiers' lane reaches this far beyond the road's edge markers (which stand 0.5 inside its
  // edges); their navigation keeps their centres an agent radius inside the lane.
  static constexpr float kSoldierLaneOutset = 0.1f;
  // How far inside the lane a soldier set back onto it stands (about an agent's radius).
  static constexpr float kSoldierLaneInset = 0.4f;
  static float SteerTimeStep(float timeScale) { return timeScale > 0.f ? kSteerFrameTime * timeScale : 0.f; }
  static constexpr float kMinLocalZ = -5.f;
  static constexpr float kMaxLocalZ = 15.f;

  // Fraction of the edge markers' X the crowd may reach; a bigger crowd moves less far aside.
  static float EdgeRate(int characterCount, bool scalingEnabled);

  // Local position of the head-count label: (0, 3 + count / 20 + 1 with bosses, 0).
  static Vec3 LabelPosition(int characterCount, bool hasBoss);

  // Bosses a run starts with for the boss upgrade level ((level + 1) div 3; never negative).
  static int BossStartCount(int upgradeLevel);
  // Soldiers a run starts with: the start-soldier upgrade's level, and with the idle base on also
  // the stickmen its barrack raised (the stored start count less the free stickman every player
  // has), so a bought soldier is in the next run whether or not the base is on. Each figure is
  // held to the crowd's size first.
  static int StartSoldiers(int upgradeLevel, bool idleBaseOn, int stickmanStartCount);
  // Armour level of boss `index` of a start batch of `batchSize`: 2 for every boss but the last
  // (and for all of them at upgrade level 20), the last one (level + 1) mod 3.
  static int BossArmourLevel(int upgradeLevel, int index, int batchSize);
  // Armour level the boss upgrade gives the newest boss.
  static int UpgradedArmourLevel(int upgradeLevel);

  // Finish place of soldier `index` when there are `placeCount` places; -1 without places.
  static int FinishPlace(int index, int placeCount);

  // Change of the head-count of a multiplying (or, with the reciprocal, dividing) panel:
  // truncate(count x amount) - count. A product that is not finite changes nothing.
  static int MultiplySpawnAmount(int characterCount, float amount);
  // Soldiers an adding panel gives: truncate(amount) for a positive amount, else 0.
  static int AddSpawnAmount(float amount);

  // The most soldiers and bosses a crowd holds (docs/army.md says why this number). Every path that
  // adds to the crowd stops there; a gate worth more only fills the crowd up.
  static constexpr int kMaxCrowd = 10000;
  // How many of `wanted` new members a crowd of `characterCount` still takes (never negative).
  static int CrowdRoom(int characterCount, int wanted);

  // Bosses a merge gate makes from `regularCount` soldiers at `threshold` (0 for a threshold that is
  // not positive) and the soldiers it kills for them; one regular soldier always survives.
  static int MergeBossCount(int regularCount, int threshold);
  static int MergeKillCount(int regularCount, int threshold);

  // Distance-scaling squeeze in [0, 1] from the crowd's local x now and when scaling began.
  static float ScalingFactor(float crowdLocalX, float scalingStartX);

  // One steering request applied to the crowd's local position p (see CharacterParent).
  static Vec3 Steer(Vec3 p, float deltaX, float deltaY, float dt, bool verticalMovement, float leftEdgeX,
                    float rightEdgeX, float edgeRate);

  // Seconds between two shots: difficulty x ((r + 60 / fireRate) / B), B = bossLevel + 2 for a boss
  // and 1 otherwise. A fire rate that is not positive counts as one shot a minute; never negative.
  static float FireInterval(float difficulty, float r, float fireRate, bool isBoss, int bossLevel);

  // Run animation trigger of a weapon number: "isShuriken", "isAxeRun" or "isRun".
  static const char* RunTriggerForGun(int gunIndex);

  // A "Door" object's name split at "_" into its kind and its number (Multiply_2, Gun_3,
  // Divide_2.5); nothing when the name has no "_" followed by a number.
  struct DoorName {
    std::string kind;
    float value = 0;
  };
  static std::optional<DoorName> ParseDoorName(std::string_view name);
};

}  // namespace hc
