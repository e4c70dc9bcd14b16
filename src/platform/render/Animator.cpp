#include "platform/render/Animator.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Prefetch.h"

namespace hc {

// Play matches its argument against these strings, so changing one also changes what Play accepts.
const char* AnimPoseName(AnimPose pose) {
  switch (pose) {
    case AnimPose::Idle:
      return "Idle";
    case AnimPose::Running:
      return "Running";
    case AnimPose::Firing:
      return "Firing";
    case AnimPose::Throwing:
      return "Throwing";
    case AnimPose::Falling:
      return "Falling";
    case AnimPose::Dying:
      return "Dying";
    case AnimPose::Dancing:
      return "Dancing";
    case AnimPose::Attacking:
      return "Attacking";
    case AnimPose::Carrying:
      return "Carrying";
    case AnimPose::Shielding:
      return "Shielding";
  }
  return "Idle";
}

// Order is priority among the bool rules: with isDie and isRun both true, Dying wins. Trigger
// rules are read in a separate pass, where the last one set wins: Throw and Attack together are
// both consumed and Attacking plays for 0.5 seconds.
std::vector<PoseRule> Animator::DefaultPoseRules() {
  return {
      {"isDie", AnimPose::Dying},
      {"isFall", AnimPose::Falling},
      {"Throw", AnimPose::Throwing, true, 0.6f},
      {"Attack", AnimPose::Attacking, true, 0.5f},
      {"isSwordDash", AnimPose::Attacking},
      {"isAttack", AnimPose::Attacking},
      {"isThrow", AnimPose::Throwing},
      {"isDance", AnimPose::Dancing},
      {"isWin", AnimPose::Dancing},
      {"isRun", AnimPose::Running},
      {"isWalk", AnimPose::Running},
      {"isFire", AnimPose::Firing},
      {"isCarry", AnimPose::Carrying},
      {"isShield", AnimPose::Shielding},
      {"isIdle", AnimPose::Idle},
  };
}

namespace {
constexpr size_t kUsualParams = 12;  // a figure's usual parameters at once

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

// Names are taken in once each, mostly as the templates' rule lists are made (a rule keeps its
// name's id), so a name first set in the middle of a fight (a ninja's first dash) copies nothing.
AnimParamId AnimParamId::Of(std::string_view name) {
  static std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> table;
  if (auto it = table.find(name); it != table.end()) return {it->second};
  const auto id = static_cast<uint32_t>(table.size());
  table.emplace(std::string(name), id);
  return {id};
}

namespace {
// Every animator starts with these lists, shared.
const SharedList<PoseRule>& SharedDefaultPoseRules() {
  static const SharedList<PoseRule> rules(Animator::DefaultPoseRules());
  return rules;
}
const SharedList<UpperBodyRule>& SharedDefaultUpperBodyRules() {
  static const SharedList<UpperBodyRule> rules{{"isShield", UpperBody::Shielding},
                                               {"isFire", UpperBody::Aiming},
                                               {"isAim", UpperBody::Aiming},
                                               {"isCarry", UpperBody::Carrying}};
  return rules;
}
}  // namespace

Animator::Animator() : poseRules(SharedDefaultPoseRules()), upperBodyRules(SharedDefaultUpperBodyRules()) {
  // Room for a figure's usual parameters, taken with the figure as it is built: a pooled soldier
  // setting its first one in the middle of a fight takes nothing from the heap.
  params_.reserve(kUsualParams);
  // A stable spread from the object's slot: crowds animate out of step, runs replay identically.
  uint32_t h = slot() * 2654435761u;
  h ^= h >> 15;
  cycleOffset_ = static_cast<float>(h % 1000u) / 1000.f;
  NextGeneration();
}

Animator::~Animator() { NextGeneration(); }

void Animator::NextGeneration() {
  if (++generation_ == 0) generation_ = 1;  // 0 is never a generation: a record's "not looked up yet"
}

Animator::Param* Animator::FindParam(AnimParamId id) {
  for (Param& p : params_)
    if (p.id == id) return &p;
  return nullptr;
}

const Animator::Param* Animator::FindParam(AnimParamId id) const {
  for (const Param& p : params_)
    if (p.id == id) return &p;
  return nullptr;
}

Animator::Param& Animator::ParamFor(AnimParamId id) {
  if (Param* p = FindParam(id)) return *p;
  if (params_.empty()) params_.reserve(kUsualParams);
  return params_.emplace_back(Param{id});
}

void Animator::SetFloat(AnimParamId id, float value) {
  Param& p = ParamFor(id);
  if (p.number != value) stale_ = true;
  p.number = value;
}

float Animator::GetFloat(AnimParamId id) const {
  const Param* p = FindParam(id);
  return p ? p->number : 0.f;
}

void Animator::SetTrigger(AnimParamId id) {
  ParamFor(id).trigger = true;
  stale_ = true;
}

void Animator::ResetTrigger(AnimParamId id) {
  Param* p = FindParam(id);
  if (p && p->trigger) {
    p->trigger = false;
    stale_ = true;
  }
}

bool Animator::IsTriggerSet(AnimParamId id) const {
  const Param* p = FindParam(id);
  return p && p->trigger;
}

void Animator::Play(std::string_view poseName) {
  // The loop bound relies on Shielding being the last enumerator.
  for (int i = 0; i <= static_cast<int>(AnimPose::Shielding); ++i) {
    const auto p = static_cast<AnimPose>(i);
    if (poseName == AnimPoseName(p)) {
      stale_ = true;
      oneShotLeft_ = 0;
      EnterPose(p);
      // EnterPose leaves the clock alone when the pose is already current, so this is what
      // restarts it.
      stateTime_ = 0;
      return;
    }
  }
}

void Animator::EnterPose(AnimPose p) {
  if (p == pose_) return;
  previous_ = pose_;
  previousTime_ = stateTime_;
  pose_ = p;
  stateTime_ = 0;
  blend_ = 0;
}

void Animator::Evaluate() {
  // Triggers start one-shot poses; bool rules decide otherwise.
  for (const PoseRule& r : poseRules) {
    if (!r.trigger) continue;
    Param* p = FindParam(r.id);
    if (p && p->trigger) {
      p->trigger = false;
      oneShotPose_ = r.pose;
      oneShotLeft_ = r.duration;
      previous_ = pose_;
      previousTime_ = stateTime_;
      pose_ = r.pose;
      stateTime_ = 0;
      blend_ = 0;
    }
  }
  AnimPose wanted = AnimPose::Idle;
  for (const PoseRule& r : poseRules) {
    if (!r.trigger && GetBool(r.id)) {
      wanted = r.pose;
      break;
    }
  }
  // Death and falls interrupt a one-shot; otherwise the one-shot plays out.
  if (oneShotLeft_ > 0 && wanted != AnimPose::Dying && wanted != AnimPose::Falling)
    wanted = oneShotPose_;
  else
    oneShotLeft_ = 0;
  EnterPose(wanted);

  upper_ = UpperBody::Free;
  for (const UpperBodyRule& r : upperBodyRules)
    if (GetBool(r.id)) {
      upper_ = r.mode;
      break;
    }
}

void Animator::Advance(float dt) {
  const float s = std::max(0.f, speed);
  stateTime_ += dt * s;
  previousTime_ += dt * s;
  // At speed 1 and steps of 0.05 the blend takes three steps to reach 1; speed scales it like the
  // clocks and the one-shot's remaining time.
  blend_ = std::min(1.f, blend_ + (dt * s) / kBlendSeconds);
  if (oneShotLeft_ > 0) oneShotLeft_ -= dt * s;
}

// Update reads the animator's own fields only, not its object.
void Animator::PrefetchForUpdate() const { PrefetchSpan(&poseRules, &seenUpperRuleCount_ + 1); }

void Animator::Update() {
  const bool rulesChanged = poseRules.data() != seenPoseRules_ || poseRules.size() != seenPoseRuleCount_ ||
                            upperBodyRules.data() != seenUpperRules_ || upperBodyRules.size() != seenUpperRuleCount_;
  // The test is for nonzero, not positive: 0.02 seconds left minus a 0.05 step gives -0.03, and
  // one more evaluation is needed to leave the one-shot pose and reset the counter to 0.
  if (stale_ || rulesChanged || oneShotLeft_ != 0.f) {
    stale_ = false;
    seenPoseRules_ = poseRules.data();
    seenPoseRuleCount_ = poseRules.size();
    seenUpperRules_ = upperBodyRules.data();
    seenUpperRuleCount_ = upperBodyRules.size();
    Evaluate();
  }
  Advance(Engine::Get().time().deltaTime());
}

}  // namespace hc
