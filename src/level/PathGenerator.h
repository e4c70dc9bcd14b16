#pragma once
// Builds a level's road from its anchor points. The road is a chain of straight runs joined by
// quarter-turn bends: the first run goes along Z, the next along X, then Z again, and so on. Straight
// runs keep near-zero control handles; every bend (anchor 1 to 2, 3 to 4, ...) gets handles that
// round it off, and for each bend two yaw angles are recorded for the follower and the bend
// placement of the level loaders.

#include <string>
#include <vector>

#include "level/LevelData.h"
#include "platform/BezierPath.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PathCreator.h"

namespace hc {

class PathGenerator : public Component {
 public:
  // Control length of the straight runs: controls sit almost on their anchors.
  static constexpr float kAutoControlLength = 0.01f;
  // Normals turned to point up, so the road's surface lies flat.
  static constexpr float kNormalsAngle = 90.f;

  bool closedLoop = false;                 // levels use an open road
  int roadLength = 10;                     // kept with the template; nothing depends on it
  float firstAnchorStretchAmount = 4.f;    // handle length at a bend's first anchor
  float secondAnchorStretchAmount = 2.9f;  // handle length at a bend's second anchor
  // One entry per shaped bend, in road order: the bend's turn (-90 / 90 into an X run, 0 / 180 into
  // a Z run) and the turn of its trigger (0 or 90).
  std::vector<float> turnRotations;
  std::vector<float> rotateParentRotations;

  // Builds the road of a level and, in the game scene, hands it to the path follower (which then
  // extracts the bend points); outside it, stores the angles on the road's path-creator. Fewer than
  // two anchors, or an anchor that is not a finite point, build no road (one log line).
  void GeneratePath(const NewLevelData& levelData);
  // Authoring: builds the road from marker positions given in the engine's enumeration order
  // (the road runs through them in reverse), without handing it to the follower. No markers: nothing.
  void Generate(const std::vector<Vec3>& wayPointPositions);
  // Builds a road from a list holding every Bézier point (anchors at 0, 3, 6, ...), keeping each
  // point as listed. Not handed to the follower.
  void GeneratePathNew(const NewLevelData& levelData);
  // Logs "Position of point <i>: <point>" for every point of the road.
  void DisplayPositions();
  // -1 when the current point's X (dir non-zero) or Z (dir zero) is below the previous point's, else 1.
  static int GetDirection(int dir, const Vec3& curPoint, const Vec3& prevPoint);
  // Shapes the bends of the path in place (switches it to free controls first) and appends one entry
  // per shaped bend to both angle lists.
  void SetCurvesNew(BezierPath& path);

  // The road's path-creator on this object (added when the template has none).
  PathCreator& pathCreator();

 private:
  // Checks the anchors, builds and shapes the path and gives it to the path-creator. False (with
  // one log line) when there is no road to build.
  bool BuildRoad(const std::vector<Vec3>& anchors);
  bool CheckAnchors(const std::vector<Vec3>& points, size_t anchorCount, size_t stride);
  void StoreAnglesOnRoad();
};

}  // namespace hc
