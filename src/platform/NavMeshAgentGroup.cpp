/*
 * Keeps a group listed with the navigation world while enabled, and stores lane and reserve so
 * they also reach a crowd created later, when the first agent is placed.
 */
#include "platform/NavMeshAgentGroup.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/nav/Crowd.h"
#include "platform/nav/WorldImpl.h"

namespace hc {

NavMeshAgentGroup::NavMeshAgentGroup() = default;

NavMeshAgentGroup::~NavMeshAgentGroup() {
  // Harmless after OnDisable: RemoveGroup returns early for a group no longer listed.
  if (Engine::Exists()) Engine::Get().navigation().impl_->RemoveGroup(*this);
}

void NavMeshAgentGroup::OnEnable() {
  if (Engine::Exists()) Engine::Get().navigation().impl_->AddGroup(*this);
}

void NavMeshAgentGroup::OnDisable() {
  if (Engine::Exists()) Engine::Get().navigation().impl_->RemoveGroup(*this);
}

void NavMeshAgentGroup::SetLaneX(float minX, float maxX) {
  laneMin_ = minX;
  laneMax_ = maxX;
  if (crowd_) crowd_->SetLaneX(minX, maxX);
}

void NavMeshAgentGroup::ReserveAgents(int agents) {
  // Asking for 500 and then 200 keeps 500.
  reservedAgents_ = std::max(reservedAgents_, agents);
  if (crowd_) crowd_->Reserve(reservedAgents_);
}

size_t NavMeshAgentGroup::agentCount() const { return crowd_ ? static_cast<size_t>(crowd_->count()) : 0; }

}  // namespace hc
