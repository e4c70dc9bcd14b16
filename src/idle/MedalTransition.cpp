/*
 * Plays a timed crossing in steps of dt. Begin stores the counts and clears the lists, then
 * Advance spawns the group, slides it towards targetZ, drops each stickman at the trigger and pays
 * out the medals on a separate delay. Advance does nothing until Begin has run or after Cancel.
 * stickmen and offsets_ are parallel lists, so an entry must enter and leave both together. Begin
 * leaves piles alone, so they add up over several crossings.
 */
#include "idle/MedalTransition.h"

#include <algorithm>

#include "platform/Random.h"

namespace hc {

int MedalTransition::CrossingCount(int cap, int survivors) { return std::max(0, std::min(cap, survivors)); }

std::array<int, 3> MedalTransition::PileSplit(int n) {
  n = std::max(0, n);
  // The first pile takes the remainder, so the shares sum to n: 11 medals split into 5, 3 and 3.
  return {n / 3 + n % 3, n / 3, n / 3};
}

void MedalTransition::Begin(int cap, int survivors, int earnedMedal) {
  count_ = CrossingCount(cap, survivors);
  medals_ = std::max(0, earnedMedal);
  elapsed_ = 0.f;
  groupZ_ = spawnPoint.z;
  running_ = true;
  spawned_ = false;
  medalsPlaced = false;
  burst = 0;
  stickmen.clear();
  offsets_.clear();
}

void MedalTransition::Cancel() {
  running_ = false;
  stickmen.clear();
  offsets_.clear();
}

void MedalTransition::Advance(float dt) {
  if (!running_) return;
  elapsed_ += dt;
  if (!spawned_ && elapsed_ >= kStartDelay) {
    spawned_ = true;
    for (int i = 0; i < count_; ++i) {
      const Vec3 u = Random::OnUnitSphere();
      offsets_.push_back(Vec3(kScatter * u.x, 0.f, kScatter * u.z));
      stickmen.push_back(spawnPoint + offsets_.back());
      if (onStickmanSpawned) onStickmanSpawned(i, stickmen.back());
    }
  }
  if (spawned_) {
    // Progress comes from total elapsed time rather than from summed steps, and the clamp keeps a
    // long frame from carrying the group beyond targetZ.
    const float t = std::clamp((elapsed_ - kStartDelay) / kCrossingSeconds, 0.f, 1.f);
    groupZ_ = spawnPoint.z + (targetZ - spawnPoint.z) * t;
    const bool forward = targetZ >= spawnPoint.z;
    // The index moves on only when nothing was erased, because an erase shifts the next stickman
    // into slot i.
    for (size_t i = 0; i < stickmen.size();) {
      stickmen[i].z = groupZ_ + offsets_[i].z;
      const bool passed = forward ? stickmen[i].z >= medalTriggerZ : stickmen[i].z <= medalTriggerZ;
      if (passed) {
        ++burst;
        if (onBurst) onBurst(static_cast<int>(i), stickmen[i]);
        stickmen.erase(stickmen.begin() + static_cast<long>(i));
        offsets_.erase(offsets_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  if (!medalsPlaced && elapsed_ >= kMedalDelay) {
    medalsPlaced = true;
    const std::array<int, 3> add = PileSplit(medals_);
    for (int p = 0; p < 3; ++p) piles[static_cast<size_t>(p)] += add[static_cast<size_t>(p)];
    if (onMedalsPlaced) onMedalsPlaced(add);
  }
  if (elapsed_ >= kStartDelay + kCrossingSeconds && medalsPlaced) running_ = false;
}

}  // namespace hc
