/*
 * Gives agents slot numbers and forwards each call made with a slot to whichever crowd the
 * constructor set up: the plane crowd when plane_ is set, otherwise Detour's. owners_ is indexed
 * by the same slots and holds at least capacity_ entries, so adding and growing keep the two in
 * step. A slot comes from Add and ends with Remove, but Grow may renumber slots and then writes
 * the new ones into the owners. If setup fails, valid() stays false and Add returns -1.
 */
#include "platform/nav/Crowd.h"

#include <DetourCommon.h>

#include <cstring>

#include "platform/NavMeshAgent.h"
#include "platform/nav/DetourHeap.h"

namespace hc::nav {
namespace {

// Sets the world crowd's neighbour grid (cells three times this, 2.1 m) and how far it looks for
// the mesh when an agent is added (agents are placed on the mesh before they are added). Measured
// in a packed crowd of 2,000 (searches of about one metre): 2.1 m cells beat 1.5 m by a third and
// 2.55 m cells, and 0.9 m cells were slower still.
constexpr float kMaxAgentRadius = 0.7f;

// The avoidance settings of each slot, for either kind of crowd.
template <typename Set>
void SetAvoidanceParams(Set set) {
  struct Pattern {
    unsigned char divs, rings, depth;
  };
  // A round tries divs * rings + 1 candidates, and depth is the number of rounds: slot 0 scores 11
  // velocities once, slot 3 scores 22 three times, 66 in all.
  const Pattern patterns[kAvoidanceSlots] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < kAvoidanceSlots; ++i)
    set(i, AvoidanceParams(patterns[i].divs, patterns[i].rings, patterns[i].depth));
}

}  // namespace

dtObstacleAvoidanceParams AvoidanceParams(unsigned char divs, unsigned char rings, unsigned char depth) {
  dtObstacleAvoidanceParams p;
  std::memset(&p, 0, sizeof(p));
  // The fan is centred on this share of the desired velocity and first reaches over the rest of
  // the top speed: at 2 m/s, a radius of 1.2.
  p.velBias = 0.4f;
  p.weightDesVel = 2.f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  // Scales the time to touch in the penalty weightToi / (0.1 + t / horizTime): a touch now costs
  // 25, one a second away about 2.3.
  p.horizTime = 1.f;
  p.gridSize = 33;
  p.adaptiveDivs = divs;
  p.adaptiveRings = rings;
  p.adaptiveDepth = depth;
  return p;
}

Crowd::Crowd(const dtNavMesh* mesh, int initialCapacity) : mesh_(mesh) {
  if (InitQuery()) Init(initialCapacity < 8 ? 8 : initialCapacity);
}

Crowd::Crowd(const dtNavMesh* mesh, float planeHalfSize, int initialCapacity) : mesh_(mesh) {
  if (!InitQuery()) return;
  capacity_ = initialCapacity < 8 ? 8 : initialCapacity;
  plane_ = std::make_unique<PlaneCrowd>(planeHalfSize, capacity_);
  SetAvoidanceParams([this](int i, const dtObstacleAvoidanceParams& p) { plane_->SetAvoidanceParams(i, p); });
  owners_.assign(static_cast<size_t>(capacity_), nullptr);
}

Crowd::~Crowd() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
}

bool Crowd::InitQuery() {
  InstallDetourHeap();
  query_ = dtAllocNavMeshQuery();
  if (query_ && dtStatusSucceed(query_->init(mesh_, 2048))) return true;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  return false;
}

// Sets the members only once the new crowd is ready, so that after a failure Grow can put the old
// one back with capacity_ untouched.
bool Crowd::Init(int capacity) {
  InstallDetourHeap();
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, kMaxAgentRadius, const_cast<dtNavMesh*>(mesh_))) {
    dtFreeCrowd(crowd);
    return false;
  }
  SetAvoidanceParams([crowd](int i, const dtObstacleAvoidanceParams& p) { crowd->setObstacleAvoidanceParams(i, &p); });
  crowd_ = crowd;
  capacity_ = capacity;
  owners_.assign(static_cast<size_t>(capacity), nullptr);
  return true;
}

bool Crowd::Grow() {
  dtCrowd* old = crowd_;
  std::vector<NavMeshAgent*> oldOwners = std::move(owners_);
  const int oldCapacity = capacity_;
  crowd_ = nullptr;
  if (!Init(oldCapacity * 2)) {
    crowd_ = old;
    owners_ = std::move(oldOwners);
    return false;
  }
  // Agents move over in slot order with their motion and movement request; their paths are
  // planned again from where they stand.
  for (int i = 0; i < oldCapacity; ++i) {
    NavMeshAgent* owner = oldOwners[static_cast<size_t>(i)];
    const dtCrowdAgent* a = old->getAgent(i);
    if (!owner || !a || !a->active) continue;
    const int idx = crowd_->addAgent(a->npos, &a->params);
    if (idx < 0) {
      owner->crowd_ = nullptr;
      owner->slot_ = -1;
      continue;
    }
    dtCrowdAgent* b = crowd_->getEditableAgent(idx);
    // addAgent starts an agent at rest with no target, so its motion is copied over by hand;
    // without this everyone would stop dead whenever the crowd grew.
    std::memcpy(b->vel, a->vel, sizeof(b->vel));
    std::memcpy(b->dvel, a->dvel, sizeof(b->dvel));
    std::memcpy(b->nvel, a->nvel, sizeof(b->nvel));
    b->desiredSpeed = a->desiredSpeed;
    switch (a->targetState) {
      case DT_CROWDAGENT_TARGET_VALID:
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        crowd_->requestMoveTarget(idx, a->targetRef, a->targetPos);
        break;
      case DT_CROWDAGENT_TARGET_VELOCITY:
        // For a velocity request Detour keeps the velocity in targetPos, so this passes a
        // velocity, not a point.
        crowd_->requestMoveVelocity(idx, a->targetPos);
        break;
      default:
        break;
    }
    owners_[static_cast<size_t>(idx)] = owner;
    owner->slot_ = idx;
  }
  // Freed last, as the loop reads the agents in place.
  dtFreeCrowd(old);
  return true;
}

void Crowd::Reserve(int agents) {
  if (!plane_) return;
  plane_->Reserve(agents);
  capacity_ = plane_->capacity();
  if (owners_.size() < static_cast<size_t>(capacity_)) owners_.resize(static_cast<size_t>(capacity_), nullptr);
}

int Crowd::Add(NavMeshAgent* owner, const float* pos, const dtCrowdAgentParams& params) {
  if (plane_) {
    const int idx = plane_->Add(pos, params);
    if (idx < 0) return -1;
    // Adding may have grown the plane crowd, so owners_ is extended before the new slot is used as
    // an index.
    capacity_ = plane_->capacity();
    if (owners_.size() < static_cast<size_t>(capacity_)) owners_.resize(static_cast<size_t>(capacity_), nullptr);
    owners_[static_cast<size_t>(idx)] = owner;
    ++count_;
    return idx;
  }
  if (!crowd_) return -1;
  // A Detour crowd has a fixed size, so room is made first: with 8 of 8 slots taken, the ninth
  // agent doubles it to 16.
  if (count_ >= capacity_ && !Grow()) return -1;
  const int idx = crowd_->addAgent(pos, &params);
  if (idx < 0) return -1;
  owners_[static_cast<size_t>(idx)] = owner;
  ++count_;
  return idx;
}

void Crowd::Remove(int slot) {
  // A slot without an owner is ignored, so removing twice does not lower count_ twice.
  if (!valid() || slot < 0 || slot >= capacity_ || !owners_[static_cast<size_t>(slot)]) return;
  if (plane_)
    plane_->Remove(slot);
  else
    crowd_->removeAgent(slot);
  owners_[static_cast<size_t>(slot)] = nullptr;
  --count_;
}

void Crowd::SetParams(int slot, const dtCrowdAgentParams& params) {
  if (plane_)
    plane_->SetParams(slot, params);
  else
    crowd_->updateAgentParameters(slot, &params);
}

void Crowd::RequestTarget(int slot, dtPolyRef ref, const float* pos) {
  if (plane_)
    plane_->RequestTarget(slot, ref, pos);
  else
    crowd_->requestMoveTarget(slot, ref, pos);
}

void Crowd::RequestVelocity(int slot, const float* vel) {
  if (plane_)
    plane_->RequestVelocity(slot, vel);
  else
    crowd_->requestMoveVelocity(slot, vel);
}

void Crowd::ResetTarget(int slot) {
  if (plane_)
    plane_->ResetTarget(slot);
  else
    crowd_->resetMoveTarget(slot);
}

void Crowd::Slide(int slot, const float* pos) {
  if (plane_) {
    plane_->Slide(slot, pos);
    return;
  }
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  // The corridor stops at the mesh's edge, so the agent may end short of pos; npos takes the
  // corridor's point to keep the two together.
  ag->corridor.movePosition(pos, query_, &filter_);
  dtVcopy(ag->npos, ag->corridor.getPos());
}

const unsigned char* Crowd::cornerFlags(int slot) const {
  // A plane path has one corner, its end.
  static const unsigned char kEnd[1] = {DT_STRAIGHTPATH_END};
  return plane_ ? kEnd : crowd_->getAgent(slot)->cornerFlags;
}

void Crowd::SetLaneX(float minX, float maxX) {
  if (plane_) plane_->SetLaneX(minX, maxX);
}

void Crowd::Update(float dt) {
  if (count_ <= 0) return;
  if (plane_)
    plane_->Update(dt);
  else if (crowd_)
    crowd_->update(dt, nullptr);
}

}  // namespace hc::nav
