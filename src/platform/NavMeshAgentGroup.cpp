#include "platform/NavMeshAgentGroup.h"

#include "platform/Engine.h"
#include "platform/nav/WorldImpl.h"

namespace hc {

NavMeshAgentGroup::NavMeshAgentGroup() = default;

NavMeshAgentGroup::~NavMeshAgentGroup() {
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

size_t NavMeshAgentGroup::agentCount() const { return crowd_ ? static_cast<size_t>(crowd_->count()) : 0; }

}  // namespace hc
