#pragma once
// The crossing from a won run into the base: the survivors reappear as idle stickmen at the start
// of the bridge, at most the remote "idle_max_stickman_transition" of them, scattered within two
// units; 0.5 s after the entry the group is carried along the bridge for 3 s, and each stickman
// bursts where it passes the medal trigger. 2.5 s after the entry the run's medals (the game
// manager's `earnedMedal`, survivors times "idle_medal_conversion_rate" rounded up) lie on the
// three piles: the first gets n / 3 + n % 3, the others n / 3 each. Stepped by its owner.

#include <array>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace hc {

class MedalTransition {
 public:
  static constexpr float kStartDelay = 0.5f;
  static constexpr float kCrossingSeconds = 3.f;
  static constexpr float kMedalDelay = 2.5f;  // from the entry
  static constexpr float kScatter = 2.f;

  Vec3 spawnPoint{0.f};
  float targetZ = 0.f;
  float medalTriggerZ = 0.f;  // where the stickmen burst (between the ends of the bridge)

  // How many cross: the survivors, at most the cap (neither below 0).
  static int CrossingCount(int cap, int survivors);
  // The three piles' shares of `n` medals.
  static std::array<int, 3> PileSplit(int n);

  // Starts the crossing of a won run's entry.
  void Begin(int cap, int survivors, int earnedMedal);
  void Advance(float dt);
  // Stops a crossing under way where it is (the base was left); what was placed stays placed.
  void Cancel();
  bool Running() const { return running_; }
  float Elapsed() const { return elapsed_; }
  // Where the group's anchor is along the bridge now (the spawn point's z before the start).
  float GroupZ() const { return groupZ_; }

  std::vector<Vec3> stickmen;  // positions of the crossing stickmen still standing
  int burst = 0;               // stickmen that reached the medal trigger
  std::array<int, 3> piles{0, 0, 0};
  bool medalsPlaced = false;

  // For the glue: a stickman appeared (index, position); one burst (its index in `stickmen` just
  // before it leaves the list, position); the medals lie.
  std::function<void(int, const Vec3&)> onStickmanSpawned;
  std::function<void(int, const Vec3&)> onBurst;
  std::function<void(const std::array<int, 3>&)> onMedalsPlaced;

 private:
  int count_ = 0, medals_ = 0;
  float elapsed_ = 0.f;
  float groupZ_ = 0.f;  // the spawn point's z as it moves along the bridge
  bool running_ = false, spawned_ = false;
  std::vector<Vec3> offsets_;
};

}  // namespace hc
