#pragma once
// World conventions: Y up, Z forward, X right (left-handed); Euler angles in degrees, applied Z,
// then X, then Y. A positive yaw turns +Z towards +X; a positive pitch tips the forward axis down.

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat QuatFromEuler(const Vec3& degrees);
inline Quat QuatFromEuler(float x, float y, float z) { return QuatFromEuler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of QuatFromEuler).
Vec3 EulerFromQuat(const Quat& q);
// Rotation that turns +Z towards `forward` with `up` kept as close as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle in degrees between two directions, in [0, 180].
float Angle(const Vec3& a, const Vec3& b);
// Signed angle in degrees from a to b around axis.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
float DeltaAngle(float current, float target);  // shortest difference in degrees, in (-180, 180]
float Repeat(float t, float length);            // t wrapped into [0, length)
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float QuatAngle(const Quat& a, const Quat& b);  // degrees between two rotations
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// True when every component is finite and within a sane world range. Inline: physics and the crowds
// ask it of every moving thing every frame.
inline bool IsSane(const Vec3& v, float limit = 1e6f) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::abs(v.x) <= limit &&
         std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

}  // namespace hc
