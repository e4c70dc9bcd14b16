/*
 * Places colliders in the world and decides whether two of them touch. MakeWorldShape checks a
 * local shape and its pose, then stores the centre or core segment, the axes, the extents and the
 * bounding box. MoveWorldShape shifts that result using the stored offset and reach, so it only
 * works on a shape already made. Overlap rejects on bounding boxes first, then treats spheres and
 * capsules alike as a segment with a radius, and picks its test by how many of the two are boxes.
 * The distance tests compare squares, so they take no square root.
 */
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace hc::physics {
namespace {

constexpr float kWorldLimit = 1e6f;

bool Finite(float v) { return std::isfinite(v); }
// Finite and within the world (a NaN fails every comparison).
bool Sane(const Vec3& v) {
  return std::fabs(v.x) <= kWorldLimit && std::fabs(v.y) <= kWorldLimit && std::fabs(v.z) <= kWorldLimit;
}
// Infinity passes the comparisons with zero, hence the Finite calls; NaN and zero already fail
// them.
bool Positive(const Vec3& v) { return v.x > 0 && v.y > 0 && v.z > 0 && Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Fail(const char** why, const char* reason) {
  if (why) *why = reason;
  return false;
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Squared distance between segments p1..q1 and p2..q2 (closest points of two segments).
float SegmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  // a and e are squared lengths. A sphere's segment has p0 == p1, so its value is exactly 0 and it
  // takes a point branch below.
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  constexpr float kEps = 1e-12f;
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    const Vec3 d = p1 - p2;
    return Dot(d, d);
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = Dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      // denom shrinks to zero as the segments become parallel; any s is then a fair start, and 0
      // is taken.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      // t is the nearest point on the second line for this s. Past an end it is pinned there and s
      // is worked out again for that end. Example: (0,0,0)..(4,0,0) against (6,3,0)..(6,1,0) gives
      // s = 1, t = 1.5, pinned to 1; s stays 1 and the squared distance is 4 + 1 = 5.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(d, d);
}

float PointBoxDistSq(const Vec3& p, const WorldShape& box) {
  const Vec3 d = p - box.p0;
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    // How far the point lies beyond the face on this axis; negative means between the faces and
    // adds nothing. With half (1,1,1) and a point at (3,0.5,2) in the box frame, the sum is 4 + 0
    // + 1 = 5.
    const float excess = std::fabs(Dot(d, box.axes[i])) - box.half[i];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// True when the segment a..b passes through the box (slab test in the box frame).
bool SegmentHitsBox(const Vec3& a, const Vec3& b, const WorldShape& box) {
  // t0..t1 is the stretch of the segment inside every slab seen so far; once it is empty the
  // segment misses.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float pa = Dot(a - box.p0, box.axes[i]);
    const float d = Dot(b - a, box.axes[i]);
    const float h = box.half[i];
    // Parallel to this slab: dividing by d would be meaningless, and the segment is either outside
    // all along or not limited by this axis.
    if (std::fabs(d) < 1e-12f) {
      if (pa < -h || pa > h) return false;
      continue;
    }
    float ta = (-h - pa) / d, tb = (h - pa) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

bool SegmentBoxWithin(const Vec3& a, const Vec3& b, const WorldShape& box, float r) {
  if (SegmentHitsBox(a, b, box)) return true;
  // The distance from a point of the segment to the box is convex along the segment, so the
  // search ends no farther than any point it looked at: one clearly within reach settles it
  // (the slack covers rounding, which grows with the coordinates).
  const float slack = 1e-3f + 1e-5f * (std::fabs(box.p0.x) + std::fabs(box.p0.y) + std::fabs(box.p0.z));
  // Squared distances are never negative, so -1 switches the early exit off when r is no larger
  // than the slack.
  const float sure = r > slack ? (r - slack) * (r - slack) : -1.f;
  float lo = 0, hi = 1;
  // Each pass keeps two thirds of the range, so 40 passes leave about 1e-7 of the segment.
  for (int i = 0; i < 40; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    const float d1 = PointBoxDistSq(a + (b - a) * m1, box), d2 = PointBoxDistSq(a + (b - a) * m2, box);
    if (d1 <= sure || d2 <= sure) return true;
    if (d1 < d2)
      hi = m2;
    else
      lo = m1;
  }
  return PointBoxDistSq(a + (b - a) * (0.5f * (lo + hi)), box) <= r * r;
}

// Separating axis test over 15 axes: three face normals of each box, then the nine cross products
// of their edges. One axis with a gap proves them apart.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
  float R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(A.axes[i], B.axes[j]);
      // Nearly parallel edges have a cross product near zero, where both sides of the test vanish;
      // the small addition keeps rounding from reporting a gap there.
      AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  const Vec3 d = B.p0 - A.p0;
  // The centre offset in A's frame, so the later axes need only R and t.
  const float t[3] = {Dot(d, A.axes[0]), Dot(d, A.axes[1]), Dot(d, A.axes[2])};
  const Vec3& a = A.half;
  const Vec3& b = B.half;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > a[i] + b[0] * AR[i][0] + b[1] * AR[i][1] + b[2] * AR[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > a[0] * AR[0][j] + a[1] * AR[1][j] + a[2] * AR[2][j] + b[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * AR[i2][j] + a[i2] * AR[i1][j];
      const float rb = b[j1] * AR[i][j2] + b[j2] * AR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool Rounded(const WorldShape& s) { return s.type != ShapeType::Box; }

// GLM's quaternion rotation, cross product, min, max and abs, operation for operation (so shapes
// come out bit for bit the same): the library's vector min and max go through a function pointer
// here, and its rotation is called out of line, for thousands of colliders a step.
inline Vec3 Cross(const Vec3& x, const Vec3& y) {
  return Vec3(x.y * y.z - y.y * x.z, x.z * y.x - y.z * x.x, x.x * y.y - y.x * x.y);
}
// Holds for a unit quaternion only; MakeWorldShape normalizes before calling it.
inline Vec3 Rotate(const Quat& q, const Vec3& v) {
  const Vec3 u(q.x, q.y, q.z);
  const Vec3 uv = Cross(u, v);
  const Vec3 uuv = Cross(u, uv);
  return v + ((uv * q.w) + uuv) * 2.f;
}
inline Vec3 Min(const Vec3& a, const Vec3& b) {
  return Vec3(b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z);
}
inline Vec3 Max(const Vec3& a, const Vec3& b) {
  return Vec3(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y, a.z < b.z ? b.z : a.z);
}
inline Vec3 Abs(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

constexpr int kNextAxis[3] = {1, 2, 0}, kLastAxis[3] = {2, 0, 1};

}  // namespace

// On failure out may already be partly written, since type and offset are stored before the size
// checks; use it only after true.
bool MakeWorldShape(const LocalShape& local, const Vec3& position, const Quat& rotation, const Vec3& scale,
                    WorldShape& out, const char** why) {
  if (!Sane(position)) return Fail(why, "position is not finite or out of range");
  if (!Positive(scale)) return Fail(why, "scale is zero, negative or not finite");
  if (!Sane(local.center)) return Fail(why, "center is not finite or out of range");
  const float qn =
      rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
  // Written as negated comparisons so that a NaN fails too; a near-zero quaternion could not be
  // normalized.
  if (!(qn > 1e-12f) || !(qn < 1e12f)) return Fail(why, "rotation is not finite");
  const Quat q = rotation * (1.f / std::sqrt(qn));
  const bool offset = local.center != Vec3(0.f);
  out.hasOffset = offset;
  out.offset = offset ? Rotate(q, local.center * scale) : Vec3(0.f);
  const Vec3 c = offset ? position + out.offset : position;
  if (offset && !Sane(c)) return Fail(why, "position is not finite or out of range");
  out.type = local.type;
  switch (local.type) {
    case ShapeType::Box: {
      if (!Positive(local.size)) return Fail(why, "size is zero, negative or not finite");
      out.half = 0.5f * local.size * scale;
      if (!Sane(out.half)) return Fail(why, "size is out of range");
      out.axes[0] = Rotate(q, Vec3(1, 0, 0));
      out.axes[1] = Rotate(q, Vec3(0, 1, 0));
      out.axes[2] = Rotate(q, Vec3(0, 0, 1));
      out.p0 = out.p1 = c;
      out.radius = 0;
      Vec3 ext(0.f);
      // Half extent along the world axes: each box axis adds its absolute components times its
      // half size. Half (2,1,1) turned 90 degrees about Z gives (1,2,1).
      for (int i = 0; i < 3; ++i) ext += Abs(out.axes[i]) * out.half[i];
      out.reach = ext;
      out.min = c - ext;
      out.max = c + ext;
      return true;
    }
    case ShapeType::Sphere: {
      if (!(local.radius > 0) || !Finite(local.radius)) return Fail(why, "radius is zero, negative or not finite");
      out.radius = local.radius * std::max({scale.x, scale.y, scale.z});
      if (!(out.radius < kWorldLimit)) return Fail(why, "radius is out of range");
      out.p0 = out.p1 = c;
      out.half = Vec3(out.radius);
      out.min = c - Vec3(out.radius);
      out.max = c + Vec3(out.radius);
      return true;
    }
    case ShapeType::Capsule: {
      if (!(local.radius > 0) || !Finite(local.radius)) return Fail(why, "radius is zero, negative or not finite");
      if (!(local.height >= 0) || !Finite(local.height)) return Fail(why, "height is negative or not finite");
      const int d = std::clamp(local.direction, 0, 2);
      const float cross = std::max(scale[kNextAxis[d]], scale[kLastAxis[d]]);
      out.radius = local.radius * cross;
      // Height includes the round caps, so the radius comes off. Height 2, radius 0.5 and unit
      // scale give 0.5; with scale (2,1,1) along Y the radius becomes 1 and the core 0, leaving a
      // sphere.
      const float halfLen = std::max(0.f, 0.5f * local.height * scale[d] - out.radius);
      if (!(out.radius < kWorldLimit) || !(halfLen < kWorldLimit)) return Fail(why, "size is out of range");
      Vec3 unit(0.f);
      unit[d] = 1.f;
      const Vec3 axis = Rotate(q, unit);
      out.axes[d] = axis;
      out.reach = axis * halfLen;
      out.p0 = c - out.reach;
      out.p1 = c + out.reach;
      out.half = Vec3(out.radius);
      out.half[d] = halfLen + out.radius;
      out.min = Min(out.p0, out.p1) - Vec3(out.radius);
      out.max = Max(out.p0, out.p1) + Vec3(out.radius);
      return true;
    }
  }
  return Fail(why, "unknown shape");
}

// Both position checks come before the first write, which keeps the shape intact on failure.
// Radius, axes and half don't depend on position and stay as they were.
bool MoveWorldShape(const Vec3& position, WorldShape& out) {
  if (!Sane(position)) return false;
  const Vec3 c = out.hasOffset ? position + out.offset : position;
  if (out.hasOffset && !Sane(c)) return false;
  switch (out.type) {
    case ShapeType::Box:
      out.p0 = out.p1 = c;
      out.min = c - out.reach;
      out.max = c + out.reach;
      return true;
    case ShapeType::Sphere:
      out.p0 = out.p1 = c;
      out.min = c - Vec3(out.radius);
      out.max = c + Vec3(out.radius);
      return true;
    case ShapeType::Capsule:
      out.p0 = c - out.reach;
      out.p1 = c + out.reach;
      out.min = Min(out.p0, out.p1) - Vec3(out.radius);
      out.max = Max(out.p0, out.p1) + Vec3(out.radius);
      return true;
  }
  return false;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (!AabbOverlap(a, b)) return false;
  if (Rounded(a) && Rounded(b)) {
    const float r = a.radius + b.radius;
    return SegmentSegmentDistSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
  }
  if (a.type == ShapeType::Box && b.type == ShapeType::Box) return BoxBox(a, b);
  // Exactly one of the two is a box here, so sorting them by role lets one test serve both
  // argument orders.
  const WorldShape& box = a.type == ShapeType::Box ? a : b;
  const WorldShape& round = a.type == ShapeType::Box ? b : a;
  if (round.type == ShapeType::Sphere) return PointBoxDistSq(round.p0, box) <= round.radius * round.radius;
  return SegmentBoxWithin(round.p0, round.p1, box, round.radius);
}

}  // namespace hc::physics
