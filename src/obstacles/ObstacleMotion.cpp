/*
 * Keeps the angles of a hazard's moving part in plain Euler degrees and writes them to the part,
 * so tweens read the kept copy and not the part's rotation. The effect helpers work on the running
 * scene and do nothing without an engine.
 */
#include "obstacles/ObstacleMotion.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hc {

Vec3 SignedEuler(const Vec3& degrees) {
  Vec3 out = degrees;
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign: 270 stays 270 and then becomes -90, while -270 becomes 90. Both 180 and
    // -180 end as 180.
    float a = std::fmod(out[i], 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    if (std::fabs(a) < 1e-4f) a = 0.f;
    out[i] = a;
  }
  return out;
}

void EulerPart::Bind(GameObject* go) {
  part = go;
  angles = go ? SignedEuler(go->transform().localEulerAngles()) : Vec3(0.f);
}

void EulerPart::Set(const Vec3& euler) {
  angles = euler;
  if (GameObject* go = part.Get()) go->transform().SetLocalEulerAngles(euler);
}

TweenHandle EulerPart::To(const Vec3& euler, float duration, Ease ease, Object* owner) {
  return Tween::Vector([this] { return angles; }, [this](const Vec3& v) { Set(v); }, euler, duration, owner)
      .SetEase(ease);
}

GameObject* SpawnEffect(const std::string& templateName, const Vec3& position, float lifetime) {
  if (templateName.empty() || !Engine::Exists() || !Templates::Has(templateName)) return nullptr;
  return Engine::Get().scene().ShowEffect(templateName, position, Quat(1, 0, 0, 0), lifetime);
}

void ReserveEffect(const std::string& templateName, int count) {
  if (templateName.empty() || count <= 0 || !Engine::Exists() || !Templates::Has(templateName)) return;
  Scene& scene = Engine::Get().scene();
  // The count is added to what is already parked: 2 parked and a count of 3 pass 5.
  scene.ReserveEffects(templateName, static_cast<int>(scene.ParkedEffects(templateName)) + count);
}

}  // namespace hc
