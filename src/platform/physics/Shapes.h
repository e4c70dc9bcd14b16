#pragma once
// World-space shape geometry of colliders and the exact overlap tests between them. Used by the
// trigger pass (our own narrow phase: cheap closed forms for spheres and capsules, the separating
// axis test for boxes) and by Collider::bounds().

#include <cstdint>

#include "platform/Math.h"

namespace hc::physics {

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// A collider's own description, in its object's local space (before scale).
struct LocalShape {
  ShapeType type = ShapeType::Box;
  Vec3 center{0.f};
  Vec3 size{1.f};       // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2.f;   // capsule, end to end
  int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
};

// The shape placed in the world. Sphere: p0 == p1 is the centre. Capsule: p0..p1 is the core
// segment. Box: p0 is the centre, axes are its unit axes and half its half extents.
// What MoveWorldShape reads and writes comes first.
struct WorldShape {
  ShapeType type = ShapeType::Box;
  bool hasOffset = false;  // the local shape's centre is off the object's position (see offset)
  float radius = 0.f;
  Vec3 p0{0.f}, p1{0.f};
  Vec3 min{0.f}, max{0.f};  // world bounding box
  // What the rotation and scale made, kept for MoveWorldShape: the centre's offset from the
  // position, and the box's half extent along the world axes or the capsule's axis times its half
  // core length.
  Vec3 offset{0.f}, reach{0.f};
  Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  Vec3 half{0.f};
};

// Places `local` at a world pose with the object's lossy scale (box sizes scale per axis; a sphere
// takes the largest scale; a capsule's radius takes the larger of the two cross axes). Returns
// false, with the reason in `why`, for a degenerate shape: a zero, negative or non-finite scale or
// size, or a position that is not finite or far out of the world.
bool MakeWorldShape(const LocalShape& local, const Vec3& position, const Quat& rotation, const Vec3& scale,
                    WorldShape& out, const char** why = nullptr);

// Places a shape that MakeWorldShape made at a new position, with the same local shape, rotation
// and scale: only what follows from the position is worked out again, to the same bits as
// MakeWorldShape. False (nothing changed) where MakeWorldShape would fail; it tells why.
bool MoveWorldShape(const Vec3& position, WorldShape& shape);

inline bool AabbOverlap(const WorldShape& a, const WorldShape& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

// Exact overlap (touching counts).
bool Overlap(const WorldShape& a, const WorldShape& b);

}  // namespace hc::physics
