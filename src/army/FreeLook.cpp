/*
 * Moves its object each frame by summing the held keys' directions along the object's own axes,
 * then adding a wheel step.
 */
#include "army/FreeLook.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace hc {

void FreeLook::Update() {
  const Input& in = Engine::Get().input();
  const float dt = Engine::Get().time().deltaTime();
  const bool fast = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
  const float speed = fast ? fastMovementSpeed : movementSpeed;
  Transform& t = transform();
  // Opposite keys cancel out, and the sum is not normalised: W with D moves about 1.41 times as
  // fast as either alone.
  Vec3 move(0.f);
  if (in.GetKey(Key::A) || in.GetKey(Key::Left)) move -= t.right();
  if (in.GetKey(Key::D) || in.GetKey(Key::Right)) move += t.right();
  if (in.GetKey(Key::W)) move += t.up();
  if (in.GetKey(Key::S)) move -= t.up();
  if (in.GetKey(Key::Q) || in.GetKey(Key::Up)) move += t.forward();
  if (in.GetKey(Key::E) || in.GetKey(Key::Down)) move -= t.forward();
  Vec3 delta = move * speed * dt;
  const float wheel = in.scrollDelta().y;
  // The wheel step is not scaled by frame time: a scroll of 1 moves 10 units, or 50 with shift.
  if (wheel != 0.f) delta += t.forward() * wheel * (fast ? fastZoomSensitivity : zoomSensitivity);
  if (delta != Vec3(0.f)) t.SetPosition(t.position() + delta);
}

}  // namespace hc
