/*
 * Sets the body's velocity again on each update, so a changed ballSpeed or heading takes effect at
 * the next frame.
 */
#include "obstacles/MetalBall.h"

#include "platform/Engine.h"
#include "platform/Rigidbody.h"

namespace hc {

void MetalBall::Start() { ballRB = GetComponent<Rigidbody>(); }

void MetalBall::Update() {
  if (Rigidbody* rb = ballRB.Get()) rb->SetVelocity(transform().forward() * ballSpeed);
  if (GameObject* mesh = ballMesh.Get())
    mesh->transform().Rotate(Vec3(rotateSpeed * Engine::Get().time().deltaTime(), 0.f, 0.f));
}

}  // namespace hc
