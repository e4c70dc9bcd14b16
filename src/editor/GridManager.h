#pragma once
// The placement grid of one road piece: the centres of its unit cells, across the road's width and
// along the piece. Items dropped or moved on the road snap to them.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

class GridManager : public Component {
 public:
  static constexpr float kCell = 1.f;
  static constexpr float kRoadHalfWidth = 6.f;  // the road is twelve cells wide

  std::vector<Vec3> GridPoints;

  // Cell centres of a piece starting at `start` and running `length` along `direction`, column by
  // column from its right-hand front corner.
  void CreateGridPoints(const Vec3& start, const Vec3& direction, float length);
  // The closest point to `p` (ties keep the earlier point; no points: the origin).
  Vec3 ClosestPoint(const Vec3& p) const;
  // The nearest half-cell point to p, on the ground (the road's centre line is on it).
  static Vec3 Snap(const Vec3& p);
};

}  // namespace hc
