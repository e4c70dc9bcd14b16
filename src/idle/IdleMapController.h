#pragma once
// The controller on the base's root: the current phase's colours on the ground and the bridge, the
// buildings by id (bush plots name them), the phase-pass check a few seconds after entering, and
// the base's own baked walkable ground for the avatar.

#include <memory>
#include <vector>

#include "idle/IdleMap.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class IdleBuildingSite;
class MeshRenderer;
class NavigationWorld;
class NavMeshSurface;

class IdleMapController : public Component {
 public:
  static inline Ref<IdleMapController> Instance;
  static inline double idleStartTime = 0;
  static inline Notification<const IdleMap&> PhaseUpgradeOfferAvailable;

  std::vector<Ref<MeshRenderer>> groundRenderers;
  Ref<MeshRenderer> bridgeRenderer;
  std::vector<Ref<IdleBuildingSite>> upgraderBuildings;
  std::vector<Ref<NavMeshSurface>> walkable;
  float phaseOfferDelay = 4.f;

  IdleMapController();
  ~IdleMapController() override;

  bool IsPhasePassAvailable() const;
  void ActivateBuildingByID(int id);
  int BuildingsOpen() const;
  // Where a step from `from` towards `to` may end on the walkable ground (sliding along edges).
  Vec3 ClampToWalkable(const Vec3& from, const Vec3& to) const;
  // A path over the walkable ground (corners), empty when there is none.
  std::vector<Vec3> PathTo(const Vec3& from, const Vec3& to) const;
  bool navigationBaked() const { return baked_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyPhase(const IdleMap& map);
  void Bake();
  Routine PhaseCheck();
  Routine ZoneEnteredReport();
  std::unique_ptr<NavigationWorld> nav_;
  bool baked_ = false;
  uint64_t token_ = 0, levelToken_ = 0;
};

}  // namespace hc
