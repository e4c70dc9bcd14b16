#pragma once
// Cubic Bézier paths: a chain of anchors joined by segments, each segment shaped by two control
// points. Points are numbered anchor, control, control, anchor, ...: anchor j is point 3j, the
// control before anchor point p is p - 1 and the one after it is p + 1. An open path of k anchors
// has 3(k - 1) + 1 points; a closed one has 3k (its last segment runs from the last anchor back to
// the first).
//
// Control points are either placed automatically from the neighbouring anchors (Automatic: every
// change of an anchor re-places them, scaled by the control length) or kept exactly where they are
// put (Free). The path is plain data; whoever owns it (PathCreator) may install a hook that runs
// after every change made without suppression.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace hc {

// What a distance or time beyond the path's ends means for a query.
enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

enum class ControlMode {
  Automatic,  // controls follow the anchors (see SetAutoControlLength)
  Free,       // every control keeps the position it is given
};

class BezierPath {
 public:
  // An empty path: no points, no segments.
  BezierPath() = default;
  // A path through the anchors, controls placed automatically. Fewer than two anchors give a path
  // without segments (one anchor: a single point).
  explicit BezierPath(const std::vector<Vec3>& anchors, bool isClosed = false);

  // Copies carry the points and settings, never the change hook of the source.
  BezierPath(const BezierPath& other);
  BezierPath& operator=(const BezierPath& other);
  BezierPath(BezierPath&& other) noexcept;
  BezierPath& operator=(BezierPath&& other) noexcept;

  int NumPoints() const { return static_cast<int>(points_.size()); }
  int NumAnchorPoints() const;
  int NumSegments() const;
  static bool IsAnchorIndex(int i) { return i % 3 == 0; }

  // Point i; on a closed path the index wraps, on an open one it is clamped. An empty path reads
  // as the origin.
  Vec3 GetPoint(int i) const;
  Vec3 GetAnchor(int anchorIndex) const { return GetPoint(anchorIndex * 3); }
  const std::vector<Vec3>& points() const { return points_; }
  // Anchor, control, control, anchor of a segment (index clamped into range).
  std::array<Vec3, 4> GetPointsInSegment(int segment) const;
  // True when the path has at least two anchors and every point is finite and inside a sane
  // world range (see IsSane).
  bool IsUsable() const;

  // Sets point i. In Free mode the point goes exactly where asked. In Automatic mode an anchor moves
  // and the controls are placed anew; a control point cannot be moved (returns false). Returns false
  // for an index out of range. With suppressModifiedHook the change hook is not run (shaping many
  // points, then telling once).
  bool SetPoint(int i, const Vec3& position, bool suppressModifiedHook = false);
  // Appends an anchor at the end of an open path (on a closed path it goes before the closing
  // segment).
  void AddAnchor(const Vec3& anchor);

  bool isClosed() const { return isClosed_; }
  void SetClosed(bool closed);

  ControlMode controlMode() const { return controlMode_; }
  // Switching to Free keeps the controls where they are; switching to Automatic re-places them.
  void SetControlMode(ControlMode mode);

  // Length of an automatic control as a fraction of the distance to the neighbouring anchor
  // (default 0.3; 0.01 keeps every control almost on its anchor, so each segment is straight).
  float autoControlLength() const { return autoControlLength_; }
  void SetAutoControlLength(float length);

  // Angle in degrees by which the sampled normals are turned about the tangent. At 0 a flat path's
  // normals point to its right; at 90 they point up (roads use 90).
  float globalNormalsAngle() const { return globalNormalsAngle_; }
  void SetGlobalNormalsAngle(float degrees);

  // Bumped by every change, suppressed or not (lets owners rebuild sampled data lazily).
  uint64_t version() const { return version_; }

  // Runs after every change made without suppression. Owners install it; copies never carry it.
  void SetModifiedHook(std::function<void()> hook) { modifiedHook_ = std::move(hook); }
  // Runs the hook (after a batch of suppressed changes).
  void NotifyModified();

  // Point on a segment at t in [0, 1] and its derivative.
  static Vec3 Evaluate(const std::array<Vec3, 4>& seg, float t);
  static Vec3 Derivative(const std::array<Vec3, 4>& seg, float t);

 private:
  int WrapIndex(int i) const;
  void AutoSetAllControls();
  void AutoSetAnchorControls(int anchorPoint);
  void AutoSetOpenEnds();
  void Changed(bool suppressHook);

  std::vector<Vec3> points_;
  bool isClosed_ = false;
  ControlMode controlMode_ = ControlMode::Automatic;
  float autoControlLength_ = 0.3f;
  float globalNormalsAngle_ = 0.f;
  uint64_t version_ = 0;
  std::function<void()> modifiedHook_;
};

}  // namespace hc
