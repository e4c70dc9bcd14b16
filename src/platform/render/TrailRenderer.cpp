/*
 * Ages and records trail points in LateUpdate; ageing runs even when not emitting, so a stopped
 * trail still shrinks away.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/Engine.h"

namespace hc {

void TrailRenderer::LateUpdate() {
  const double now = Engine::Get().time().time();
  size_t aged = 0;
  while (aged < points_.size() && now - points_[aged].time > time) ++aged;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(aged));
  if (!emitting) return;
  const Vec3 p = transform().position();
  // A lone point is never replaced, so a second one is added however close it lies.
  if (!points_.empty() && glm::length(p - points_.back().position) < minVertexDistance && points_.size() > 1) {
    points_.back() = {p, now};
    return;
  }
  constexpr size_t kMaxPoints = 256;
  // At the cap the oldest point goes even if it is younger than `time`.
  if (points_.size() == kMaxPoints) points_.erase(points_.begin());
  if (points_.capacity() == 0) points_.reserve(16);
  points_.push_back({p, now});
}

}  // namespace hc
