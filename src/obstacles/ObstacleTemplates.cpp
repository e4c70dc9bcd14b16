/*
 * Registers the obstacle templates and installs the callbacks through which army and level code
 * equip objects with obstacle components. RegisterObstacles does both, while
 * RegisterObstacleTemplates does the templates alone. The callbacks capture nothing and work only
 * on the objects passed to them.
 */
#include "obstacles/ObstacleTemplates.h"

#include "army/ArmyLinks.h"
#include "level/LevelDataCapturer.h"
#include "obstacles/MetalBall.h"
#include "obstacles/MetalBallSystem.h"
#include "obstacles/ObstacleParts.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/RotateController.h"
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
  // The pointer returned leads into the button component, so it must not be used after that
  // component is gone. An object without a PlatformButton gives null.
  ArmyLinks::Get().platformButtonEvent = [](GameObject& button) -> Notification<>* {
    PlatformButton* plate = button.GetComponent<PlatformButton>();
    return plate ? &plate->buttonEvent : nullptr;
  };
  // What the level capture's authoring operation puts on a hand-built bend and metal-ball system.
  LevelDataCapturer::equipRotateController = [](GameObject& bend, GameObject& turn) {
    RotateController* c = bend.GetComponent<RotateController>();
    // An existing controller is reused, so equipping the same bend twice only sets its target
    // again.
    if (!c) c = bend.AddComponent<RotateController>();
    c->rotateTransform = &turn;
  };
  LevelDataCapturer::equipMetalBallSystem = [](GameObject& system) {
    MetalBallSystem* s = system.GetComponent<MetalBallSystem>();
    if (!s) s = system.AddComponent<MetalBallSystem>();
    // The child order matters: child 0 is the ball and child 1 the trigger. A missing child leaves
    // its reference as it was.
    if (Transform* ball = system.transform().GetChild(0)) s->metalBall = ball->gameObject().GetComponent<MetalBall>();
    if (Transform* trigger = system.transform().GetChild(1)) s->triggerTransform = &trigger->gameObject();
  };
}

}  // namespace hc
