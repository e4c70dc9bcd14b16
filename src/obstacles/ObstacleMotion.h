#pragma once
// Small pieces the hazards share: a moving part turned through Euler angles the hazard keeps itself
// (so a part pitched to 90 degrees never goes through an ambiguous angle decomposition), and the
// short-lived effects a hazard leaves behind.
//
// Loops. A hazard's endless motion is a prefix (its first moves) and a looping sequence started on
// the same frame with the prefix's length as its delay, so the loop never drifts from the clock.
// A looping sequence replays its steps from the values it first met, so every loop is phased to begin
// with a real move from where the previous loop ended.

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace hc {

// The local Euler angles of one moving part. Lives inside its hazard component (tweens capture it).
struct EulerPart {
  Ref<GameObject> part;
  Vec3 angles{0.f};

  // Takes the part's current local angles (each in -180..180).
  void Bind(GameObject* go);
  void Set(const Vec3& euler);
  // Tween of the angles from their value when the tween starts to `euler`; dies with `owner`.
  TweenHandle To(const Vec3& euler, float duration, Ease ease, Object* owner);
};

// Angles in -180..180 (EulerFromQuat gives 0..360).
Vec3 SignedEuler(const Vec3& degrees);

// Effect template `templateName` shown upright at `position` for `lifetime` seconds (the scene parks
// it afterwards for the next one: Scene::ShowEffect). Nothing when the name is empty or unknown.
GameObject* SpawnEffect(const std::string& templateName, const Vec3& position, float lifetime = 2.f);
// Parks `count` more copies of an effect template for SpawnEffect (an obstacle calls it as the
// level is built, so its effects mid-run build nothing). Nothing when the name is empty or unknown.
void ReserveEffect(const std::string& templateName, int count);

}  // namespace hc
