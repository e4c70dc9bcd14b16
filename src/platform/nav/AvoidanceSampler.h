#pragma once
// Velocity planning among neighbouring discs for the plane crowd: the adaptive sampling of
// Detour's obstacle avoidance (a fan of candidate velocities around the desired one, each scored
// by how far it strays from the desired and current velocities, which side it passes its
// neighbours on and how soon it would touch one; the best one is sampled again at half the spread)
// with discs only, as a group's plane has no walls. It gives Detour's answers to the last bit,
// and scores four candidates at once: a reunion of 2,000 soldiers plans some 700 velocities a
// frame, and scoring them one by one was a fifth of such a frame.
//
// How the scores keep Detour's answers: every candidate's raw figures (its two speed penalties, its
// side sum and its earliest touch over all discs) are worked out lane by lane with the same
// operations in the same order, which gives the same bits; then the candidates are walked in order
// with Detour's own early outs (a candidate whose speed penalties, or whose earliest touch, already
// cost more than the best so far keeps the best), tested on the same figures. The earliest touch
// over all discs falls below the bail-out time exactly when Detour's disc-by-disc walk would have
// bailed out, as its running minimum only falls.

#include <DetourObstacleAvoidance.h>

namespace hc::nav {

class AvoidanceSampler {
 public:
  static constexpr int kMaxCircles = 6;

  void Reset() { count_ = 0; }
  // A neighbour: its position, radius, velocity and desired velocity (of the velocities, y is
  // ignored; the position's y only tilts the direction to it, as in Detour). Ones past
  // kMaxCircles are dropped, as Detour's query sized for as many drops them.
  void AddCircle(const float* pos, float radius, const float* vel, const float* dvel);
  // The planned velocity of an agent at pos with its radius, top speed, current and
  // desired velocities, under the adaptive pattern of params; written to nvel (y is 0).
  void SampleAdaptive(const float* pos, float radius, float vmax, const float* vel, const float* dvel, float* nvel,
                      const dtObstacleAvoidanceParams& params);

 private:
  // Up to this many candidates a round: the largest pattern Detour knows, in whole groups of four.
  static constexpr int kMaxSamples = (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1 + 3) / 4 * 4;

  // Scores candidates [0, n) of cx_/cz_ into the raw figures below.
  void Score(int n, const float* pos, float radius, const float* vel, const float* dvel, float invVmax,
             const dtObstacleAvoidanceParams& params);

  int count_ = 0;
  // The discs, by field: position, radius, velocity, desired velocity, and what preparing them
  // adds (the direction to each, and the side to pass it on).
  float px_[kMaxCircles], py_[kMaxCircles], pz_[kMaxCircles], rad_[kMaxCircles];
  float vx_[kMaxCircles], vz_[kMaxCircles], dvx_[kMaxCircles], dvz_[kMaxCircles];
  float dpx_[kMaxCircles], dpz_[kMaxCircles], npx_[kMaxCircles], npz_[kMaxCircles];
  // One round's candidates and their figures.
  alignas(16) float cx_[kMaxSamples], cz_[kMaxSamples];
  alignas(16) float vpen_[kMaxSamples], vcpen_[kMaxSamples], tmin_[kMaxSamples], full_[kMaxSamples];
};

}  // namespace hc::nav
