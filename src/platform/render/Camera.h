#pragma once
// A camera looks along its object's +Z with +Y up. Perspective (vertical field of view in degrees)
// or orthographic (half the view height in world units). Camera::main() is the first active,
// enabled camera tagged "MainCamera". Screen points are in pixels with the origin at the bottom
// left and y up; the screen size is the Input's unless one is given.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Listed.h"
#include "platform/Math.h"

namespace hc {

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height
  float nearClipPlane = 0.3f;    // an orthographic camera's may be negative (it sees behind itself)
  float farClipPlane = 1000.f;
  Color backgroundColor = Color::FromBytes(143, 211, 244);
  // Several cameras draw in increasing depth order; the front-ends draw the main camera.
  float depth = 0;

  // First active, enabled camera tagged "MainCamera" in the running engine's scene, or null. The
  // cameras keep a list of themselves (Listed), so this looks at a handful of cameras, not at every
  // component of a scene that holds a fight (the renderer asks every frame, the crowd at corners).
  static Camera* main();

  Mat4 viewMatrix() const;
  // OpenGL-style clip space (z in [-1, 1]).
  Mat4 projectionMatrix(float aspect) const;
  Mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }

  // World point to screen pixels; z is the distance in front of the camera (negative: behind).
  Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Ray from the camera through a screen point (pixels, origin bottom left).
  Ray ScreenPointToRay(const Vec2& screen, const Vec2& screenSize) const;
  Ray ScreenPointToRay(const Vec2& screen) const;
  // Screen point (pixels) at `distance` in front of the camera to a world point.
  Vec3 ScreenToWorldPoint(const Vec3& screen, const Vec2& screenSize) const;

 private:
  Listed<Camera> listed_{this};
};

}  // namespace hc
