/*
 * Passes the army's requests on to the rigid body, colliders or navigation agent of one object.
 * The component is looked up anew at each call, so no state is kept here and callers need no
 * component pointers.
 */
#include "army/ArmyBody.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/NavMeshAgent.h"
#include "platform/Navigation.h"
#include "platform/Rigidbody.h"

namespace hc::ArmyBody {

void SetKinematic(GameObject& go, bool kinematic) {
  if (Rigidbody* rb = go.GetComponent<Rigidbody>()) rb->SetKinematic(kinematic);
}

void SetGravity(GameObject& go, bool gravity) {
  if (Rigidbody* rb = go.GetComponent<Rigidbody>()) rb->SetUseGravity(gravity);
}

void SetVelocity(GameObject& go, const Vec3& velocity) {
  // A kinematic body is skipped, so SetKinematic(false) has to come before a velocity or a force;
  // one given earlier is dropped, not stored.
  if (Rigidbody* rb = go.GetComponent<Rigidbody>(); rb && !rb->isKinematic()) rb->SetVelocity(velocity);
}

void AddForce(GameObject& go, const Vec3& force) {
  if (Rigidbody* rb = go.GetComponent<Rigidbody>(); rb && !rb->isKinematic()) rb->AddForce(force);
}

void FreezeRotation(GameObject& go, bool freeze) {
  if (Rigidbody* rb = go.GetComponent<Rigidbody>()) rb->SetFreezeRotation(freeze);
}

void SetCollidersEnabled(GameObject& go, bool enabled) {
  // By index: a pooled soldier comes back every few frames, and enabling adds no components.
  const auto& components = go.components();
  for (size_t i = 0; i < components.size(); ++i)
    if (Collider* c = Collider::Of(components[i].get())) c->SetEnabled(enabled);
}

bool HasAgent(GameObject& go) { return go.GetComponent<NavMeshAgent>() != nullptr; }

void SetAgentEnabled(GameObject& go, bool enabled) {
  if (NavMeshAgent* a = go.GetComponent<NavMeshAgent>()) a->SetEnabled(enabled);
}

float AgentRadius(GameObject& go, float fallback) {
  const NavMeshAgent* a = go.GetComponent<NavMeshAgent>();
  return a ? a->radius() : fallback;
}

void SetAgentRadius(GameObject& go, float radius) {
  if (NavMeshAgent* a = go.GetComponent<NavMeshAgent>()) a->SetRadius(radius);
}

void SetAgentSpeed(GameObject& go, float speed) {
  if (NavMeshAgent* a = go.GetComponent<NavMeshAgent>()) a->SetSpeed(speed);
}

void ResetAgentPath(GameObject& go) {
  // An inactive or disabled agent is left alone, so reset the path before disabling the agent.
  if (NavMeshAgent* a = go.GetComponent<NavMeshAgent>(); a && a->isActiveAndEnabled()) a->ResetPath();
}

bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  // Cleared first, so corners from an earlier query do not survive when there is no engine.
  corners.clear();
  if (!Engine::Exists()) return false;
  return Engine::Get().navigation().CalculatePath(from, to, corners);
}

}  // namespace hc::ArmyBody
