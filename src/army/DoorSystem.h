#pragma once
// An arithmetic gate: a container with one child per panel. Loading from a level record names and
// labels the panels; once the crowd passes a panel the whole gate sinks and neither panel can be
// passed again.

#include <vector>

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/render/Material.h"

namespace hc {

class WorldLabel;

class DoorSystem : public Component, public ILevelItemScript {
 public:
  std::vector<Ref<GameObject>> doors;
  bool isDisabled = false;

  void LoadData(const LevelItemData& data) override;
  void SaveData(LevelItemData& data) override;
  // Disables every panel's collider and sinks the gate 5 units in 2 s (once).
  void SetDisable();

  // The look of a panel: translucent blue for the kinds that add soldiers, red for the others.
  static MaterialPtr PanelMaterial(DoorType type);
  // Size of a drawn panel (half the road wide, taller than a soldier).
  static constexpr Vec3 kPanelSize{4.6f, 3.f, 1.f};
  // A used gate's panel texts fade out over this long as it starts to sink, then hide.
  static constexpr float kLabelFadeSeconds = 0.4f;

 private:
  // The panels' texts, found when the gate sinks (room taken when the gate is built).
  std::vector<WorldLabel*> labels_;
};

}  // namespace hc
