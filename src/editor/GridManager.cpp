/*
 * Lays out and searches the grid that road items snap to. CreateGridPoints replaces the list that
 * ClosestPoint scans, while Snap needs no list.
 */
#include "editor/GridManager.h"

#include <cmath>

namespace hc {

void GridManager::CreateGridPoints(const Vec3& start, const Vec3& direction, float length) {
  GridPoints.clear();
  // Only whole cells count, measured back from the far end: length 7.6 gives rows at 7.1 down to
  // 1.1.
  const int rows = static_cast<int>(length / kCell);
  const int cols = static_cast<int>(2.f * kRoadHalfWidth / kCell);
  if (rows <= 0 || cols <= 0) return;
  const Vec3 across(direction.z, 0.f, -direction.x);  // to the right of the run
  for (int o = 0; o < cols; ++o)
    for (int i = 0; i < rows; ++i)
      GridPoints.push_back(start + across * (kRoadHalfWidth - 0.5f * kCell - static_cast<float>(o) * kCell) +
                           direction * (length - 0.5f * kCell - static_cast<float>(i) * kCell));
}

Vec3 GridManager::ClosestPoint(const Vec3& p) const {
  Vec3 best(0.f);
  float bestDistance = INFINITY;
  for (const Vec3& g : GridPoints) {
    const float d = glm::distance(g, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = g;
    }
  }
  return best;
}

Vec3 GridManager::Snap(const Vec3& p) {
  // Rounds to half cells: 1.3 doubles to 2.6, rounds to 3, gives 1.5.
  auto cell = [](float v) { return std::round(v / kCell * 2.f) * kCell * 0.5f; };
  return Vec3(cell(p.x), 0.f, cell(p.z));
}

}  // namespace hc
