/*
 * Converts points between world space and screen pixels for a camera, and turns a screen point
 * into a ray. WorldToScreenPoint and ScreenToWorldPoint undo each other because both take the
 * aspect from the screen size and share viewMatrix and projectionMatrix. The matrices are rebuilt
 * on each call, so a changed field or transform counts at once.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace hc {
namespace {
Vec2 ScreenSizeOrDefault() {
  if (Engine::Exists()) {
    const Vec2 s = Engine::Get().input().screenSize();
    if (s.x > 0 && s.y > 0) return s;
  }
  return {1280.f, 720.f};
}
}  // namespace

Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  return Listed<Camera>::First(Engine::Get().scene(),
                               [](const Camera& c) { return c.enabled() && c.gameObject().CompareTag("MainCamera"); });
}

Mat4 Camera::viewMatrix() const {
  // The camera frame without scale: x right, y up, z forward (left-handed, like the world).
  const Transform& t = transform();
  const Mat4 rot = glm::mat4_cast(t.rotation());
  Mat4 world = rot;
  world[3] = Vec4(t.position(), 1.f);
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (aspect <= 0) aspect = 1;
  // An orthographic view may reach behind the camera (a negative near plane); a perspective one
  // starts just in front of it.
  const float n = orthographic || nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // Keeps the depth range from collapsing, since the projection divides by f - n: near 0.3 with
  // far 0.1 gives far 0.301.
  const float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  const float fov = glm::clamp(fieldOfView, 1.f, 179.f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
  const Vec4 view = viewMatrix() * Vec4(world, 1.f);
  const Vec4 clip = projectionMatrix(aspect) * view;
  // In perspective clip.w is the view depth, so it nears zero in the camera's own plane; a
  // negative w stays, which mirrors x and y for points behind.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc = Vec2(clip.x, clip.y) / w;
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, ScreenSizeOrDefault()); }

Ray Camera::ScreenPointToRay(const Vec2& screen, const Vec2& screenSize) const {
  // Two points one unit apart in depth give the line. In perspective they also spread sideways off
  // centre, hence the normalising; in orthographic they differ only along forward.
  const Vec3 nearP = ScreenToWorldPoint(Vec3(screen, nearClipPlane), screenSize);
  const Vec3 farP = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1.f), screenSize);
  Ray r;
  r.origin = nearP;
  const Vec3 d = farP - nearP;
  const float len = glm::length(d);
  r.direction = len > 1e-9f ? d / len : transform().forward();
  return r;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(screen, ScreenSizeOrDefault()); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, const Vec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.f;
  const Vec2 ndc{screenSize.x > 0 ? screen.x / screenSize.x * 2.f - 1.f : 0.f,
                 screenSize.y > 0 ? screen.y / screenSize.y * 2.f - 1.f : 0.f};
  // View-space point at depth screen.z.
  Vec3 view;
  const Mat4 proj = projectionMatrix(aspect);
  if (orthographic) {
    view = {ndc.x / proj[0][0], ndc.y / proj[1][1], screen.z};
  } else {
    // Perspective offsets grow with depth: at a 90 degree field of view proj[1][1] is 1, so ndc.y
    // 0.5 at depth 10 lies 5 units up.
    view = {ndc.x * screen.z / proj[0][0], ndc.y * screen.z / proj[1][1], screen.z};
  }
  return Vec3(glm::inverse(viewMatrix()) * Vec4(view, 1.f));
}

}  // namespace hc
