/*
 * Moves a free camera by held keys and builds its matrices. Begin takes position and angles over
 * from a given view, Update changes them by rates multiplied by dt, and View builds a left-handed
 * camera from the same yaw and pitch that steer the movement.
 */
#include "app/window/FlyCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace hc::app {

void FlyCamera::Begin(const ViewSetup& from) {
  active = true;
  position = from.eye;
  const Mat4 inv = glm::inverse(from.view);
  // Column 2 of the inverse view is the camera's forward axis. Pitch is positive looking down:
  // fwd.y = -0.5 gives 30 degrees.
  const Vec3 fwd = glm::normalize(Vec3(inv[2]));
  yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
  pitch = glm::degrees(std::asin(std::clamp(-fwd.y, -1.f, 1.f)));
}

void FlyCamera::Update(const Input& in, float dt) {
  const float speed = (in.GetKey(Key::LeftShift) ? 60.f : 15.f) * dt;
  if (in.GetKey(Key::Left)) yaw -= 90 * dt;
  if (in.GetKey(Key::Right)) yaw += 90 * dt;
  if (in.GetKey(Key::Up)) pitch -= 60 * dt;
  if (in.GetKey(Key::Down)) pitch += 60 * dt;
  // Stops one degree short of vertical, where yaw would only roll the picture.
  pitch = std::clamp(pitch, -89.f, 89.f);
  const Quat q = QuatFromEuler(pitch, yaw, 0);
  const Vec3 fwd = q * kForward, right = q * kRight;
  if (in.GetKey(Key::W)) position += fwd * speed;
  if (in.GetKey(Key::S)) position -= fwd * speed;
  if (in.GetKey(Key::D)) position += right * speed;
  if (in.GetKey(Key::A)) position -= right * speed;
  if (in.GetKey(Key::E)) position.y += speed;
  if (in.GetKey(Key::Q)) position.y -= speed;
}

ViewSetup FlyCamera::View(int w, int h) const {
  ViewSetup v;
  const Quat q = QuatFromEuler(pitch, yaw, 0);
  Mat4 world = glm::mat4_cast(q);
  world[3] = Vec4(position, 1.f);
  v.view = glm::inverse(world);
  v.projection = glm::perspectiveLH_NO(glm::radians(60.f), h > 0 ? float(w) / h : 1.f, 0.3f, 2000.f);
  v.eye = position;
  v.valid = true;
  return v;
}

}  // namespace hc::app
