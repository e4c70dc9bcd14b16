#include "app/lib/DemoCameraController.h"

#include <algorithm>

#include "platform/Engine.h"

namespace hc::app {

void DemoCameraController::Start() {
  transform().SetEulerAngles({pitch, 0.f, 0.f});
  if (target) transform().SetPosition(target->transform().position() + offset);
}

void DemoCameraController::LateUpdate() {
  if (!target) return;
  const Vec3 want = target->transform().position() + offset;
  const Vec3 cur = transform().position();
  const float t = std::min(1.f, Engine::Get().time().deltaTime() * followSharpness);
  // Snap back when the target jumps (the crowd starting the road over).
  if (glm::length(want - cur) > 30.f)
    transform().SetPosition(want);
  else
    transform().SetPosition(cur + (want - cur) * t);
}

}  // namespace hc::app
