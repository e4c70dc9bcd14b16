#pragma once
// A Bézier path sampled into evenly spaced vertices, each with a tangent and a normal, and the
// queries the game asks of a road: point, direction, normal and rotation at a distance or time along
// it, and the closest distance along it to a point. Distances and times beyond the ends are read
// with an EndOfPathInstruction:
//   Loop    - wraps to the start (a distance of length + 1 is 1 from the start),
//   Reverse - runs back and forth (length + 1 is 1 short of the end),
//   Stop    - stays at the nearer end.
// Every value is in the path's own (local) space; PathCreator offers the same queries in world space.
//
// A path that cannot be sampled (fewer than two anchors, or a point that is not finite or lies far
// outside the world) gives a single vertex, length 0; every query then answers that vertex, which is
// the path's first point when that one is usable and the origin otherwise.

#include <vector>

#include "platform/BezierPath.h"
#include "platform/Math.h"

namespace hc {

class VertexPath {
 public:
  // Distance between neighbouring vertices when the caller does not choose one.
  static constexpr float kDefaultSpacing = 0.1f;
  // Upper bound on the number of vertices (a huge path is sampled more coarsely rather than filling
  // the memory).
  static constexpr int kMaxVertices = 1 << 20;

  VertexPath();  // a single vertex at the origin
  explicit VertexPath(const BezierPath& path, float spacing = kDefaultSpacing);

  // False when the Bézier path could not be sampled (see above).
  bool valid() const { return valid_; }
  bool isClosedLoop() const { return isClosed_; }
  float length() const { return length_; }
  float spacing() const { return spacing_; }

  int NumPoints() const { return static_cast<int>(points_.size()); }
  // Vertex data; an index out of range is clamped.
  Vec3 GetPoint(int i) const { return points_[Clamp(i)]; }
  Vec3 GetTangent(int i) const { return tangents_[Clamp(i)]; }
  Vec3 GetNormal(int i) const { return normals_[Clamp(i)]; }
  // Distance along the path of vertex i (evenly spaced: i × length / (NumPoints() − 1)).
  float GetDistance(int i) const;
  const std::vector<Vec3>& localPoints() const { return points_; }
  const std::vector<Vec3>& localTangents() const { return tangents_; }
  const std::vector<Vec3>& localNormals() const { return normals_; }

  // Time is the fraction of the length, 0 at the start and 1 at the end. Non-finite input reads as
  // the start (NaN) or the matching end (infinities).
  Vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetPointAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The path's own direction of travel at that place (also while Reverse runs back).
  Vec3 GetDirectionAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetDirectionAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetNormalAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vec3 GetNormalAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Looks along the direction with the normal as up.
  Quat GetRotationAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Quat GetRotationAtDistance(float d, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  // Closest place on the path to a point (ties go to the earlier place along the path). A
  // non-finite point reads as the start.
  Vec3 GetClosestPointOnPath(const Vec3& p) const;
  float GetClosestTimeOnPath(const Vec3& p) const;
  float GetClosestDistanceAlongPath(const Vec3& p) const;

  // Maps a time through the end instruction into [0, 1].
  static float ApplyEndInstruction(float t, EndOfPathInstruction end);

 private:
  struct Place {
    int index;   // vertex before the place
    float frac;  // 0 … 1 towards the next vertex
  };
  size_t Clamp(int i) const;
  Place PlaceAtTime(float t, EndOfPathInstruction end) const;
  float DistanceToTime(float d) const { return length_ > 0.f ? d / length_ : 0.f; }
  void BuildNormals(float globalAngle);
  void BuildChunks();

  std::vector<Vec3> points_;
  std::vector<Vec3> tangents_;
  std::vector<Vec3> normals_;
  // Bounding spheres over runs of segments, so the closest-point query skips far parts of the road.
  struct Chunk {
    Vec3 centre;
    float radius;
    int first;  // first segment (vertex index)
    int last;   // one past the last segment
  };
  std::vector<Chunk> chunks_;
  float length_ = 0.f;
  float spacing_ = 0.f;
  bool isClosed_ = false;
  bool valid_ = false;
};

}  // namespace hc
