#pragma once
// The few physics and navigation operations the army uses on its soldiers, gates and crowd, in one
// place: rigid bodies (kinematic, gravity, velocity, forces), colliders (enable / disable),
// navigation agents (radius, speed, destination, path) and path queries on the navigation mesh.
// Every function does nothing (or answers neutrally) on an object without the piece it touches.

#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace hc {

namespace ArmyBody {

// Rigid body of `go` (its own object only).
void SetKinematic(GameObject& go, bool kinematic);
void SetGravity(GameObject& go, bool gravity);
void SetVelocity(GameObject& go, const Vec3& velocity);
void AddForce(GameObject& go, const Vec3& force);
void FreezeRotation(GameObject& go, bool freeze);

// Every collider on `go` (its own object only).
void SetCollidersEnabled(GameObject& go, bool enabled);

// Navigation agent of `go`.
bool HasAgent(GameObject& go);
void SetAgentEnabled(GameObject& go, bool enabled);
float AgentRadius(GameObject& go, float fallback);
void SetAgentRadius(GameObject& go, float radius);
void SetAgentSpeed(GameObject& go, float speed);
void ResetAgentPath(GameObject& go);

// Corners of a path over the navigation mesh from `from` to `to` (all areas). False (and no
// corners) when no path could be computed.
bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

}  // namespace ArmyBody
}  // namespace hc
