#pragma once
// Carries the player's crowd along the road: the army's object is a child of the follower, so while
// `isMove` is set the follower advances `distanceTravelled` at `speed` and places and turns its own
// object at that point of the road (yaw only, facing back along the road). It also extracts, once
// per road, the bend points the level loaders use to place a rotate controller at each bend.
//
// Hooks for other subsystems:
// - `isGameSceneQuery`: whether the game scene runs (false in the level editor's scene). Unset, the
//   session flow's GameManager tells; without one it reads as the game scene.
// - `OnTurnPointsSet`: raised after every SetTurnPoints; the editor's level loader subscribes while
//   it exists and places its rotate controllers from `turnPoints` / `destinationPoints`.

#include <functional>
#include <vector>

#include "core/SessionHooks.h"
#include "platform/BezierPath.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/PathCreator.h"

namespace hc {

class PathFollower : public Component, public IPathFollower {
 public:
  // The single path follower of the scene, set at creation.
  static inline Ref<PathFollower> instance;
  static inline std::function<bool()> isGameSceneQuery;
  static inline Notification<> OnTurnPointsSet;
  static bool IsGameScene();
  // How far the editor scene's bend points lie ahead of the road's own anchors.
  static constexpr float kEditorForwardOffset = 19.72f;

  Ref<PathCreator> pathCreator;
  void SetPathCreator(PathCreator* path) override { pathCreator = path; }
  void SetMoving(bool moving) override { isMove = moving; }
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
  float speed = 5.f;              // world units per second
  float distanceTravelled = 0.f;  // along the road from its start
  bool isMove = false;
  std::vector<Vec3> turnPoints;         // the anchor at each bend, in road order
  std::vector<Vec3> destinationPoints;  // the next anchor after each turn point
  std::vector<float> turnRots;          // one yaw per bend (degrees)
  std::vector<float> parentRots;        // one yaw per bend for the bend's trigger (degrees)

  // Rebuilds `turnPoints` and `destinationPoints` from the anchors of the path (every second anchor
  // from the second on, never the last), then raises OnTurnPointsSet.
  void SetTurnPoints(const BezierPath& bezierPath);
  // Sets `distanceTravelled` to the road's closest distance to where the follower stands.
  void OnPathChanged();
  // Stands the follower at `distanceTravelled` on its road, turned as the run will turn it, without
  // moving on: the level loader calls it once the road is built, so that before the tap the crowd
  // already waits at the road's start facing along it (and the camera behind it looks down the
  // road), and the first frame of the run goes on from there. Nothing without a usable road.
  void PlaceOnRoad();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One log line per road (and per change of it) that cannot be followed.
  bool CheckRoad(PathCreator& road);
  // Stands the follower at `distanceTravelled` on the road (yaw only, facing back along it).
  void Place(PathCreator& road);

  Ref<PathCreator> subscribedCreator_;
  Notification<>::Token pathToken_ = 0;
  Ref<PathCreator> warnedRoad_;
  uint64_t warnedVersion_ = 0;
  bool warnedSpeed_ = false;
};

}  // namespace hc
