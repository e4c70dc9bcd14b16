#include "platform/render/TrailRenderer.h"

#include "platform/Engine.h"

namespace hc {

void TrailRenderer::LateUpdate() {
  const double now = Engine::Get().time().time();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  if (!emitting) return;
  const Vec3 p = transform().position();
  if (!points_.empty() && glm::length(p - points_.back().position) < minVertexDistance && points_.size() > 1) {
    points_.back() = {p, now};
    return;
  }
  points_.push_back({p, now});
  constexpr size_t kMaxPoints = 256;
  while (points_.size() > kMaxPoints) points_.pop_front();
}

}  // namespace hc
