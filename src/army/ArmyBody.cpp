#include "army/ArmyBody.h"

// The physics and navigation layers are being filled in; until their components exist these
// operations have nothing to act on.

namespace hc::ArmyBody {

void SetKinematic(GameObject&, bool) {}
void SetGravity(GameObject&, bool) {}
void SetVelocity(GameObject&, const Vec3&) {}
void AddForce(GameObject&, const Vec3&) {}
void FreezeRotation(GameObject&, bool) {}
void SetCollidersEnabled(GameObject&, bool) {}
bool HasAgent(GameObject&) { return false; }
void SetAgentEnabled(GameObject&, bool) {}
float AgentRadius(GameObject&, float fallback) { return fallback; }
void SetAgentRadius(GameObject&, float) {}
void SetAgentSpeed(GameObject&, float) {}
void SetAgentDestination(GameObject&, const Vec3&) {}
void ResetAgentPath(GameObject&) {}
bool CalculatePath(const Vec3&, const Vec3&, std::vector<Vec3>& corners) {
  corners.clear();
  return false;
}

}  // namespace hc::ArmyBody
