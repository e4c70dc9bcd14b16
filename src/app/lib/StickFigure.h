#pragma once
// The stick figure's skeleton and its procedural poses. The mesh (ProceduralMeshes) stores every
// vertex in the space of its bone; the renderer's vertex shader bends the bones by the twelve joint
// angles of a FigurePose. The figure is 2 units tall, feet at the origin, facing +Z.
//
// Joint angles in degrees: 0 torso lean (+ forward), 1 torso twist, 2-4 left shoulder swing
// (+ forward), shoulder raise (+ out to the side), elbow bend; 5-7 the same on the right; 8 left
// hip swing (+ forward), 9 left knee bend; 10-11 the right leg.

#include <array>

#include "platform/Math.h"
#include "platform/render/Animator.h"

namespace hc::app {

namespace Bone {
enum : int { Root, Torso, Head, UpperArmL, ForeArmL, UpperArmR, ForeArmR, ThighL, ShinL, ThighR, ShinR };
}

// Rest skeleton (shared with the shader).
namespace Skeleton {
inline constexpr float kHipHeight = 1.0f;
inline constexpr Vec3 kNeck{0, 0.62f, 0};            // in torso space
inline constexpr Vec3 kShoulderL{-0.17f, 0.55f, 0};  // in torso space
inline constexpr Vec3 kShoulderR{0.17f, 0.55f, 0};
inline constexpr Vec3 kElbow{0, -0.36f, 0};  // in upper arm space
inline constexpr Vec3 kHipL{-0.1f, 0, 0};    // in root space (at hip height)
inline constexpr Vec3 kHipR{0.1f, 0, 0};
inline constexpr Vec3 kKnee{0, -0.47f, 0};  // in thigh space
}  // namespace Skeleton

struct FigurePose {
  std::array<float, 12> angles{};
  Vec3 rootOffset{0.f};  // body lift (bob), in figure units
  Vec3 rootEuler{0.f};   // whole-body rotation about the feet (falls, lying dead)
};

// A pose at `t` seconds into it; `phase` in [0, 1) staggers cyclic poses between figures.
FigurePose EvaluatePose(AnimPose pose, float t, float phase);
// The arms of an upper-body overlay put on a base pose.
FigurePose ApplyUpperBody(const FigurePose& base, UpperBody upper, float t);
FigurePose BlendPoses(const FigurePose& a, const FigurePose& b, float weight);
// What an animator shows now (with its blend from the previous pose).
FigurePose PoseOf(const Animator& animator);

// The poses that loop for as long as they last (idle, firing, carrying, shielding, running,
// dancing): how one looks depends on the moment, not on when it began. Every looping motion
// repeats after kPoseClockPeriod seconds.
bool IsLoopingPose(AnimPose pose);
inline constexpr double kPoseClockPeriod = 100.0;
// Whether the animator's `pose` is taken at the shared clock by SharedPoseOf (a looping pose
// played at normal speed).
bool SharesClock(const Animator& animator, AnimPose pose);
// What an animator shows for a crowd: its looping poses taken at `clock` (one clock for every
// figure, the game's time folded by kPoseClockPeriod) instead of its own time in them, and `phase`
// in place of its cycle offset. A looping pose starts at another point of its cycle than PoseOf's
// would (as a different cycle offset would make it), and figures in the same looping pose with the
// same phase look the same, so a crowd of thousands shares a few dozen poses.
FigurePose SharedPoseOf(const Animator& animator, float phase, float clock);
// The rest pose's figure matrix offset: model matrix of the root for a pose.
Mat4 RootMatrix(const FigurePose& pose);

inline constexpr int kBoneCount = 11;
// Each bone's matrix from its own space to the figure's (root matrix included), for the pose.
void BoneMatrices(const FigurePose& pose, Mat4 (&out)[kBoneCount]);

}  // namespace hc::app
