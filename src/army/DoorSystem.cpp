#include "army/DoorSystem.h"

#include <vector>

#include "army/ArmyBody.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldLabel.h"
#include "platform/ui/UIText.h"

namespace hc {

void DoorSystem::LoadData(const LevelItemData& data) {
  labels_.reserve(8);
  if (!data.doorData) return;
  const auto& panels = data.doorData->singleDoors;
  if (panels.size() > transform().childCount())
    Log::Warning("level: a gate record has " + std::to_string(panels.size()) + " panels but its template " +
                 std::to_string(transform().childCount()) + "; the extra panels are left out");
  for (size_t i = 0; i < panels.size() && i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    child.SetName(panels[i].ToDoorName());
    if (MeshRenderer* r = child.GetComponent<MeshRenderer>()) r->SetMaterial(PanelMaterial(panels[i].doorType));
    if (WorldLabel* label = child.GetComponentInChildren<WorldLabel>(true)) {
      label->SetText(panels[i].ToDoorText());
    } else if (UIText* text = child.GetComponentInChildren<UIText>(true)) {
      text->SetText(panels[i].ToDoorText());
    }
    doors.emplace_back(&child);
  }
}

MaterialPtr DoorSystem::PanelMaterial(DoorType type) {
  const bool adds = type == DoorType::Add || type == DoorType::Multiply;
  return adds ? Material::Get("GatePanelGood", Color::FromBytes(64, 160, 255, 150))
              : Material::Get("GatePanelBad", Color::FromBytes(255, 80, 80, 150));
}

// The record is rebuilt from the transform, not from the doors list.
void DoorSystem::SaveData(LevelItemData& data) { data.doorData = Door(transform()); }

void DoorSystem::SetDisable() {
  if (isDisabled) return;
  isDisabled = true;
  for (const Ref<GameObject>& d : doors)
    if (GameObject* door = d.Get()) ArmyBody::SetCollidersEnabled(*door, false);
  // Panels not listed (a gate built by hand) are children all the same.
  for (Transform* child : transform().children()) ArmyBody::SetCollidersEnabled(child->gameObject(), false);
  Tween::Move(transform(), transform().position() - Vec3(0.f, 5.f, 0.f), 2.f).SetEase(Ease::Linear);
  // The panels' texts belong to the panels: they fade while the gate starts to sink and are gone
  // before it is under the road, instead of floating over the road to the end of the level.
  labels_.clear();
  gameObject().GetComponentsInChildren<WorldLabel>(labels_);
  for (WorldLabel* label : labels_) {
    Ref<WorldLabel> ref(label);
    Tween::Fade([ref] { return ref.Get() ? ref.Get()->color : Colors::kClear; },
                [ref](const Color& c) {
                  if (WorldLabel* l = ref.Get()) l->color = c;
                },
                0.f, kLabelFadeSeconds, label)
        .OnComplete([ref] {
          if (WorldLabel* l = ref.Get()) l->SetEnabled(false);
        });
  }
}

}  // namespace hc
