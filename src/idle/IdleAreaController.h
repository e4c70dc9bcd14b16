#pragma once
// The idle base's persistent controller: builds the base (inactive) for each game scene, knows the
// phases and the current one ("MAP_COUNT"), and takes the player in after a won run. One instance
// survives scene loads; the manager locator points at it.

#include <string>
#include <vector>

#include "core/SessionHooks.h"
#include "idle/IdleMap.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class IdleRemotes;
class UIImage;

class IdleAreaController : public Component, public IIdleAreaController {
 public:
  static inline Ref<IdleAreaController> Instance;
  static inline Notification<const IdleMap&> OnMapPassed;
  static constexpr const char* kAreaTemplate = "IdleArea";
  // Far behind the run's start, out of sight of the run camera.
  static constexpr float kAreaZ = -1200.f;

  Ref<IdleRemotes> idleRemotes;
  std::vector<IdleMap> idleMaps;
  int currentMap = 0;
  Ref<UIImage> transitionImage;  // full-screen black of the entry fade

  GameObject* CreateIdleArea() override;
  // Into the base after a won run (also used by --scene Idle, without the fade).
  void SetStartIdleArea();
  // The plain fade of the entry: to black, into the base, back from black.
  void BeginEntry();
  const IdleMap* GetCurrentMap();
  void PassCurrentMap();
  bool IsLastMap() const { return currentMap >= static_cast<int>(idleMaps.size()) - 1; }
  int GetNeededLevel() const;
  // The base of this scene (the game manager's, or the one --scene Idle built).
  GameObject* Area() const;
  Ref<GameObject> area;
  bool entering() const { return entering_; }

  // The last medal crossing of this session (kept across scene loads for the run summary).
  struct Crossing {
    int survivors = 0, crossed = 0, burst = 0, medals = 0, medalsLanded = 0;
  };
  Crossing lastCrossing;
  int crossings = 0;  // entries after a won run this session

  static std::string PhaseFolder();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine EntryFade();
  void GiveMedals();
  bool entering_ = false;
};

}  // namespace hc
