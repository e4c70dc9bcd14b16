#include "obstacles/ObstacleTemplates.h"

#include "army/ArmyLinks.h"
#include "obstacles/ObstacleParts.h"
#include "obstacles/PlatformButton.h"
#include "platform/Scene.h"
#include "platform/render/ParticleEffect.h"

namespace hc {

using namespace obstacle_parts;

void RegisterObstacleTemplates() {
  Templates::Register(kSmashEffect, [](GameObject& root) {
    auto* fx = root.AddComponent<ParticleEffect>(EffectNames::kDust, 1.2f);
    fx->size = 1.4f;
  });
  Templates::Register(kSpikeShatter, [](GameObject& root) {
    auto* fx = root.AddComponent<ParticleEffect>(EffectNames::kSparks, 0.8f);
    fx->size = 0.8f;
  });
  RegisterHazardTemplates();
  RegisterLevelSystemTemplates();
}

void RegisterObstacles() {
  RegisterObstacleTemplates();
  ArmyLinks::Get().addPlatformButton = [](GameObject& button) { button.AddComponent<PlatformButton>(); };
  ArmyLinks::Get().platformButtonEvent = [](GameObject& button) -> Notification<>* {
    PlatformButton* plate = button.GetComponent<PlatformButton>();
    return plate ? &plate->buttonEvent : nullptr;
  };
}

}  // namespace hc
