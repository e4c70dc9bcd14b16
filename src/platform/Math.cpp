/*
 * Converts between Euler degrees, quaternions and directions, and compares or steps angles and
 * positions. Callers pass and receive degrees; radians appear only around the trigonometry.
 * Several helpers rest on others: SignedAngle on Angle, DeltaAngle on Repeat, and RotateTowards on
 * QuatAngle, so a changed threshold or range in one shows in its user.
 */
#include "platform/Math.h"

#include <cmath>

namespace hc {

Quat QuatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float v = std::fmod(deg, 360.f);
  if (v < 0) v += 360.f;
  // A tiny negative angle lands just under 360 after the shift; snapping it to 0 keeps rounding
  // noise from reading as a full turn.
  if (v >= 360.f - 1e-4f) v = 0.f;
  return v;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
  // R = Ry * Rx * Rz; element (row 1, col 2) = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(glm::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold the roll into the yaw
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // At a pitch of 90 degrees yaw and roll turn about the same line, so only their difference
    // survives: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f || !std::isfinite(len)) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so another axis stands in, picked so
  // that it is not parallel to f.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.f;
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  const float angle = Angle(a, b);
  const float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.f : 1.f;
  return angle * sign;
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  return glm::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
  // below.
  float d = Repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float QuatAngle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs. Angles under about 0.16 degrees come out as 0,
  // which makes RotateTowards return its target exactly.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return d > 1.f - 1e-6f ? 0.f : glm::degrees(std::acos(d) * 2.f);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = QuatAngle(from, to);
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

}  // namespace hc
