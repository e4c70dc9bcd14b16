/*
 * Turns an animator's state into joint angles and then into bone matrices. EvaluatePose computes a
 * base pose from time and phase alone, ApplyUpperBody overrides its arms, and BlendPoses mixes it
 * with the previous pose; PoseOf and SharedPoseOf chain these steps and differ in the phase and
 * clock they use. BoneMatrices then walks the skeleton from the root outwards. No state is kept
 * between calls, so equal inputs give equal poses, which is what lets a crowd share them.
 */
#include "app/lib/StickFigure.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace hc::app {
namespace {
constexpr float kTau = 6.28318531f;
// Indices into FigurePose::angles. The order is the one the header lists and the vertex shader
// reads, so it can't change here alone.
enum : int { Lean, Twist, ShL, RaiseL, ElbowL, ShR, RaiseR, ElbowR, HipL, KneeL, HipR, KneeR };

// Smoothstep with its input clamped, so callers may pass times beyond the end of a move: the
// result then stays at 0 or 1.
float Ease(float x) {
  x = Clamp01(x);
  return x * x * (3 - 2 * x);
}
}  // namespace

FigurePose EvaluatePose(AnimPose pose, float t, float phase) {
  FigurePose p;
  auto& a = p.angles;
  switch (pose) {
    case AnimPose::Idle:
    case AnimPose::Firing:
    case AnimPose::Carrying:
    case AnimPose::Shielding: {
      // Breathing, a slow shift of weight from foot to foot and a glance around: a figure standing
      // still is never frozen.
      const float breathe = std::sin(kTau * (0.55f * t + phase));
      // Each rate completes whole cycles in kPoseClockPeriod (0.23 gives 23 in 100 s), so folding
      // the shared clock causes no jump. A new rate in a looping pose must do the same.
      const float sway = std::sin(kTau * (0.23f * t + phase * 1.7f));
      const float glance = std::sin(kTau * (0.13f * t + phase * 2.3f));
      a[Lean] = 4 + 3.f * breathe;
      a[Twist] = 14 * glance;
      a[RaiseL] = 10 + 4 * breathe + 3 * sway;
      a[RaiseR] = 10 + 4 * breathe - 3 * sway;
      a[ShL] = 6 + 5 * sway;
      a[ShR] = 6 - 5 * sway;
      a[ElbowL] = a[ElbowR] = 14 + 6 * breathe;
      a[HipL] = 4 + 6 * sway, a[HipR] = -4 + 6 * sway;
      // Positive sway moves the root towards +X, the right side, so the left knee is the one that
      // relaxes; negative sway bends the right.
      a[KneeL] = 4 + 8 * std::max(0.f, sway);
      a[KneeR] = 4 + 8 * std::max(0.f, -sway);
      p.rootOffset.x = 0.05f * sway;
      p.rootOffset.y = -0.02f * std::abs(sway);
      if (pose != AnimPose::Idle)
        p = ApplyUpperBody(p,
                           pose == AnimPose::Firing     ? UpperBody::Aiming
                           : pose == AnimPose::Carrying ? UpperBody::Carrying
                                                        : UpperBody::Shielding,
                           t);
      break;
    }
    case AnimPose::Running: {
      const float c = kTau * (1.45f * t + phase);
      const float s = std::sin(c);
      a[Lean] = 14;
      a[Twist] = 6 * s;
      a[HipL] = 42 * s;
      a[HipR] = -42 * s;
      // The knee folds as the leg swings through behind the body.
      a[KneeL] = 12 + 70 * std::max(0.f, std::sin(c - 1.2f));
      // Half a cycle after the left knee. The max keeps both between 12 and 82 degrees, so a knee
      // never bends forwards.
      a[KneeR] = 12 + 70 * std::max(0.f, std::sin(c - 1.2f + kTau / 2));
      a[ShL] = -38 * s;
      a[ShR] = 38 * s;
      a[RaiseL] = a[RaiseR] = 10;
      a[ElbowL] = a[ElbowR] = 75;
      // Highest as the legs pass each other and zero at full stride, so the body rises twice per
      // cycle.
      p.rootOffset.y = 0.06f * std::abs(std::cos(c));
      break;
    }
    case AnimPose::Throwing: {
      const float u = std::fmod(std::max(0.f, t), 0.8f) / 0.8f;
      // Wind back, then whip the arm over the shoulder and follow through.
      const float arm = u < 0.45f ? -40 - 90 * Ease(u / 0.45f) : -130 + 300 * Ease((u - 0.45f) / 0.35f);
      // Both halves of the swing meet at -130 when u is 0.45. The second would reach 170 at u =
      // 0.8, so the cap holds the arm at 150 for the follow-through.
      a[ShR] = std::min(arm, 150.f);
      a[ElbowR] = u < 0.45f ? 70 : 20;
      a[RaiseR] = 15;
      a[ShL] = 60 - 40 * Ease(u);
      a[RaiseL] = 20;
      a[ElbowL] = 30;
      a[Lean] = u < 0.45f ? -8 : 22 * Ease((u - 0.45f) / 0.3f);
      a[Twist] = u < 0.45f ? 25 : -20;
      a[HipL] = 25, a[HipR] = -20;
      a[KneeL] = 15, a[KneeR] = 10;
      break;
    }
    case AnimPose::Falling: {
      const float f = std::sin(kTau * (2.2f * t + phase));
      a[ShL] = a[ShR] = 160;
      a[RaiseL] = 35 + 20 * f;
      a[RaiseR] = 35 - 20 * f;
      a[ElbowL] = a[ElbowR] = 20;
      a[HipL] = 30 * f;
      a[HipR] = -30 * f;
      a[KneeL] = a[KneeR] = 40;
      a[Lean] = -10;
      p.rootEuler.x = -20 * Ease(t / 0.4f);
      break;
    }
    case AnimPose::Dying: {
      const float k = Ease(t / 0.55f);
      p.rootEuler.x = -90 * k;  // backwards onto the ground
      // The rotation is about the feet, so a body lying flat would have its axis at ground level
      // and be half sunk; the lift grows with the fall.
      p.rootOffset.y = 0.12f * k;
      a[RaiseL] = a[RaiseR] = 10 + 55 * k;
      a[ShL] = a[ShR] = 20 + 60 * k;
      a[ElbowL] = a[ElbowR] = 30;
      a[HipL] = 20 * k, a[HipR] = 5 * k;
      a[KneeL] = 35 * k, a[KneeR] = 10 * k;
      a[Lean] = -10 * k;
      break;
    }
    case AnimPose::Dancing: {
      const float c = kTau * (1.1f * t + phase);
      const float s = std::sin(c);
      a[ShL] = 150 + 20 * s;
      a[ShR] = 150 - 20 * s;
      a[RaiseL] = a[RaiseR] = 25;
      a[ElbowL] = a[ElbowR] = 25 + 20 * std::max(0.f, s);
      a[Twist] = 20 * s;
      a[HipL] = 15 * s, a[HipR] = -15 * s;
      a[KneeL] = 20 + 20 * std::max(0.f, s);
      a[KneeR] = 20 + 20 * std::max(0.f, -s);
      // The doubled angle under abs gives four bounces per dance cycle.
      p.rootOffset.y = 0.08f * std::abs(std::sin(2 * c));
      break;
    }
    case AnimPose::Attacking: {
      const float u = std::fmod(std::max(0.f, t), 0.5f) / 0.5f;
      a[Lean] = 28;
      a[ShR] = 150 - 200 * Ease(u);
      a[ElbowR] = 15;
      a[RaiseR] = 20;
      a[ShL] = -30, a[RaiseL] = 35, a[ElbowL] = 40;
      a[HipL] = 45, a[KneeL] = 40, a[HipR] = -35, a[KneeR] = 15;
      a[Twist] = -15 + 30 * Ease(u);
      p.rootOffset.y = -0.1f;
      break;
    }
  }
  return p;
}

// Hips, knees and root pass through from the base, so the legs keep running under any overlay.
FigurePose ApplyUpperBody(const FigurePose& base, UpperBody upper, float t) {
  FigurePose p = base;
  auto& a = p.angles;
  switch (upper) {
    case UpperBody::Free:
      break;
    case UpperBody::Aiming: {
      // Both hands on the gun, a sharp kick every shot that throws the shoulders back, and the aim
      // sweeping slowly over the targets.
      const float u = std::fmod(std::max(0.f, t) * 4.f, 1.f);
      // Four shots a second: the kick starts at 14 degrees and has decayed to about 1.5 a quarter
      // of the way to the next shot.
      const float kick = 14 * std::exp(-9.f * u);
      const float sweep = std::sin(kTau * 0.3f * t);
      a[ShL] = a[ShR] = 80 + kick;
      a[RaiseL] = -12, a[RaiseR] = 8;
      a[ElbowL] = 35 + 0.5f * kick, a[ElbowR] = 10 + 0.5f * kick;
      // A fifth of the base twist remains, so a runner's 6 degrees become 1.2 and hardly disturb
      // the aim.
      a[Twist] = a[Twist] * 0.2f + 12 * sweep;
      a[Lean] -= 0.4f * kick;
      break;
    }
    case UpperBody::Carrying:
      a[ShL] = a[ShR] = 65;
      a[RaiseL] = a[RaiseR] = 6;
      a[ElbowL] = a[ElbowR] = 65;
      a[Twist] *= 0.2f;
      break;
    case UpperBody::Shielding:
      a[ShL] = a[ShR] = 95;
      a[RaiseL] = a[RaiseR] = -25;
      a[ElbowL] = a[ElbowR] = 95;
      break;
  }
  return p;
}

// Weight 0 gives `a`, 1 gives `b`. Angles are mixed as plain numbers, without wrapping at 360
// degrees.
FigurePose BlendPoses(const FigurePose& a, const FigurePose& b, float w) {
  w = Clamp01(w);
  FigurePose p;
  for (size_t i = 0; i < p.angles.size(); ++i) p.angles[i] = a.angles[i] + (b.angles[i] - a.angles[i]) * w;
  p.rootOffset = a.rootOffset + (b.rootOffset - a.rootOffset) * w;
  p.rootEuler = a.rootEuler + (b.rootEuler - a.rootEuler) * w;
  return p;
}

FigurePose PoseOf(const Animator& an) {
  const float phase = an.cycleOffset();
  FigurePose cur = EvaluatePose(an.pose(), an.stateTime(), phase);
  // Dying and falling move the arms themselves, so an overlay would overwrite them. Adding the
  // phase to the time staggers the shots of figures that began together.
  if (an.pose() != AnimPose::Dying && an.pose() != AnimPose::Falling)
    cur = ApplyUpperBody(cur, an.upperBody(), an.stateTime() + phase);
  if (an.blend() >= 1.f) return cur;
  FigurePose prev = EvaluatePose(an.previousPose(), an.previousStateTime(), phase);
  return BlendPoses(prev, cur, an.blend());
}

// A pose not listed counts as one that plays from its start and keeps its own time.
bool IsLoopingPose(AnimPose pose) {
  switch (pose) {
    case AnimPose::Idle:
    case AnimPose::Firing:
    case AnimPose::Carrying:
    case AnimPose::Shielding:
    case AnimPose::Running:
    case AnimPose::Dancing:
      return true;
    default:
      return false;  // throwing, attacking, falling and dying play from their start
  }
}

// At any other speed the animator's own time must be used, as the shared clock would show the pose
// at normal speed.
bool SharesClock(const Animator& an, AnimPose pose) { return an.speed == 1.f && IsLoopingPose(pose); }

FigurePose SharedPoseOf(const Animator& an, float phase, float clock) {
  const float t = SharesClock(an, an.pose()) ? clock : an.stateTime();
  FigurePose cur = EvaluatePose(an.pose(), t, phase);
  if (an.pose() != AnimPose::Dying && an.pose() != AnimPose::Falling)
    cur = ApplyUpperBody(cur, an.upperBody(), t + phase);
  if (an.blend() >= 1.f) return cur;
  // Each side of the blend picks its time separately: going from running to throwing, the run
  // follows the clock and the throw its own time.
  const float previous = SharesClock(an, an.previousPose()) ? clock : an.previousStateTime();
  return BlendPoses(EvaluatePose(an.previousPose(), previous, phase), cur, an.blend());
}

Mat4 RootMatrix(const FigurePose& pose) {
  // The offset stands left of the rotation, so a lift stays vertical even when the body is tipped
  // over.
  Mat4 m = glm::translate(Mat4(1.f), pose.rootOffset);
  if (pose.rootEuler != Vec3(0.f)) m = m * glm::mat4_cast(QuatFromEuler(pose.rootEuler));
  return m;
}

namespace {
// Rotations about one axis, right-handed in the usual sense (as the mesh is built).
Mat4 Rx(float deg) { return glm::rotate(Mat4(1.f), glm::radians(deg), Vec3(1, 0, 0)); }
Mat4 Ry(float deg) { return glm::rotate(Mat4(1.f), glm::radians(deg), Vec3(0, 1, 0)); }
Mat4 Rz(float deg) { return glm::rotate(Mat4(1.f), glm::radians(deg), Vec3(0, 0, 1)); }
Mat4 T(const Vec3& v) { return glm::translate(Mat4(1.f), v); }
}  // namespace

void BoneMatrices(const FigurePose& pose, Mat4 (&out)[kBoneCount]) {
  using namespace Skeleton;
  const auto& a = pose.angles;
  const Mat4 root = RootMatrix(pose) * T({0, kHipHeight, 0});
  // Twist is applied outside the lean, so the torso leans the way it faces. The legs hang from the
  // root and follow neither.
  const Mat4 torso = root * Ry(a[Twist]) * Rx(a[Lean]);
  out[Bone::Root] = root;
  out[Bone::Torso] = torso;
  out[Bone::Head] = torso * T(kNeck);
  // Limbs hang along -Y, so swinging forward to +Z takes a negative turn about X. The raise is
  // outside the swing: at a swing of 90 the upper arm lies along the raise's axis, and raising
  // only rolls the elbow around it.
  const Mat4 upperL = torso * T(kShoulderL) * Rz(-a[RaiseL]) * Rx(-a[ShL]);
  out[Bone::UpperArmL] = upperL;
  out[Bone::ForeArmL] = upperL * T(kElbow) * Rx(-a[ElbowL]);
  const Mat4 upperR = torso * T(kShoulderR) * Rz(a[RaiseR]) * Rx(-a[ShR]);
  out[Bone::UpperArmR] = upperR;
  out[Bone::ForeArmR] = upperR * T(kElbow) * Rx(-a[ElbowR]);
  const Mat4 thighL = root * T(kHipL) * Rx(-a[HipL]);
  out[Bone::ThighL] = thighL;
  // Positive, unlike the elbow, so the shin folds backwards.
  out[Bone::ShinL] = thighL * T(kKnee) * Rx(a[KneeL]);
  const Mat4 thighR = root * T(kHipR) * Rx(-a[HipR]);
  out[Bone::ThighR] = thighR;
  out[Bone::ShinR] = thighR * T(kKnee) * Rx(a[KneeR]);
}

}  // namespace hc::app
