#pragma once
// Animation state of a figure. Game code sets named parameters ("isRun", "isDie", "isIdle",
// "isFall", "isShield", "isSwordDash", ...) and triggers; the animator turns them into the pose a
// front-end draws (running, idle, firing, throwing, falling, dying, ...) and the time spent in it.
// Bool rules are tested in order, the first parameter that is true picks the pose; a trigger rule
// plays its pose once for its duration (consuming the trigger). Renderers find the animator on
// their own object or a parent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace hc {

enum class AnimPose { Idle, Running, Firing, Throwing, Falling, Dying, Dancing, Attacking, Carrying, Shielding };
// What the arms do on top of the legs' pose.
enum class UpperBody { Free, Aiming, Carrying, Shielding };

const char* AnimPoseName(AnimPose pose);

// A parameter name as a number. Every animator shares one table of the names in use, so a figure
// finds its parameters by comparing numbers; code that sets parameters on thousands of figures at
// once (a gate waking soldiers) or every frame keeps the ids of its names:
//
//   static const AnimParamId kRun = AnimParamId::Of("isRun");
//   animator->SetBool(kRun, true);
//
// Ids hold for the whole run. The table is the game thread's, like every animator.
struct AnimParamId {
  uint32_t value = 0;
  static AnimParamId Of(std::string_view name);
  bool operator==(const AnimParamId&) const = default;
};

// The ids of a fixed list of names, in its order (a kind's states that replace each other).
template <size_t N>
std::array<AnimParamId, N> AnimParamIds(const char* const (&names)[N]) {
  std::array<AnimParamId, N> out;
  for (size_t i = 0; i < N; ++i) out[i] = AnimParamId::Of(names[i]);
  return out;
}

struct PoseRule {
  PoseRule() = default;
  PoseRule(std::string parameterName, AnimPose pose_ = AnimPose::Idle, bool trigger_ = false, float duration_ = 0.6f)
      : parameter(std::move(parameterName)),
        pose(pose_),
        trigger(trigger_),
        duration(duration_),
        id(AnimParamId::Of(parameter)) {}
  std::string parameter;
  AnimPose pose = AnimPose::Idle;
  bool trigger = false;                  // a trigger plays the pose once for `duration` seconds
  float duration = 0.6f;                 // of a trigger rule
  AnimParamId id = AnimParamId::Of("");  // of `parameter`
};

// The arms' mode while `parameter` is true (the first true rule of the list wins).
struct UpperBodyRule {
  UpperBodyRule() = default;
  UpperBodyRule(std::string parameterName, UpperBody mode_)
      : parameter(std::move(parameterName)), mode(mode_), id(AnimParamId::Of(parameter)) {}
  std::string parameter;
  UpperBody mode = UpperBody::Free;
  AnimParamId id = AnimParamId::Of("");
};

// A list of rules that every animator built from one template shares until one of them changes
// it; a change makes that animator's list its own first. Read-only apart from assignment and
// insert, so reading never copies.
template <typename T>
class SharedList {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;
  SharedList() = default;
  SharedList(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T* data() const { return items_ ? items_->data() : nullptr; }
  const T& operator[](size_t i) const { return (*items_)[i]; }
  const_iterator begin() const { return items_ ? items_->begin() : const_iterator(); }
  const_iterator end() const { return items_ ? items_->end() : const_iterator(); }
  const_iterator insert(const_iterator pos, T item) {
    std::vector<T> own = items_ ? *items_ : std::vector<T>();
    const auto at = own.begin() + (pos - begin());
    own.insert(at, std::move(item));
    const auto index = at - own.begin();
    items_ = std::make_shared<const std::vector<T>>(std::move(own));
    return items_->begin() + index;
  }
  void push_back(T item) { insert(end(), std::move(item)); }
  // Holders of this list's rules (tests).
  long holders() const { return items_.use_count(); }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Changes whenever an animator is made, removed or goes: an animator a renderer found on its own
  // object stays its animator while this stays the same.
  static uint32_t Generation() { return generation_; }
  // Fetch ahead what drawing the pose reads (the speed and the pose's state).
  void PrefetchPose() const {
    __builtin_prefetch(&speed);
    PrefetchSpan(&pose_, &cycleOffset_ + 1);
  }

  // Parameters, by name or by id. Setting an unknown one creates it; reading one gives false / 0.
  void SetBool(std::string_view name, bool value) { SetBool(AnimParamId::Of(name), value); }
  bool GetBool(std::string_view name) const { return GetBool(AnimParamId::Of(name)); }
  void SetFloat(std::string_view name, float value) { SetFloat(AnimParamId::Of(name), value); }
  float GetFloat(std::string_view name) const { return GetFloat(AnimParamId::Of(name)); }
  void SetInteger(std::string_view name, int value) { SetInteger(AnimParamId::Of(name), value); }
  int GetInteger(std::string_view name) const { return GetInteger(AnimParamId::Of(name)); }
  void SetTrigger(std::string_view name) { SetTrigger(AnimParamId::Of(name)); }
  void ResetTrigger(std::string_view name) { ResetTrigger(AnimParamId::Of(name)); }
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(AnimParamId::Of(name)); }
  void SetBool(AnimParamId id, bool value) { SetFloat(id, value ? 1.f : 0.f); }
  bool GetBool(AnimParamId id) const { return GetFloat(id) != 0.f; }
  void SetFloat(AnimParamId id, float value);
  float GetFloat(AnimParamId id) const;
  void SetInteger(AnimParamId id, int value) { SetFloat(id, static_cast<float>(value)); }
  int GetInteger(AnimParamId id) const { return static_cast<int>(GetFloat(id)); }
  void SetTrigger(AnimParamId id);
  void ResetTrigger(AnimParamId id);
  bool IsTriggerSet(AnimParamId id) const;
  // Jumps straight into a pose by name ("Idle", "Running", "Dying", ...); unknown names are ignored.
  void Play(std::string_view poseName);

  // Playback speed (0 freezes the pose; negative values count as 0).
  float speed = 1.f;

  // Rules from parameters to poses (the defaults suit stick figures; see Animator.cpp).
  SharedList<PoseRule> poseRules;
  SharedList<UpperBodyRule> upperBodyRules;
  static std::vector<PoseRule> DefaultPoseRules();

  // What the front-end draws.
  AnimPose pose() const { return pose_; }
  UpperBody upperBody() const { return upper_; }
  // Seconds (scaled by speed) in the current pose, plus a per-figure offset so a crowd does not
  // move in lockstep.
  float stateTime() const { return stateTime_; }
  float cycleOffset() const { return cycleOffset_; }
  // The pose blended out of, its time, and the blend weight of the current pose in [0, 1].
  AnimPose previousPose() const { return previous_; }
  float previousStateTime() const { return previousTime_; }
  float blend() const { return blend_; }
  static constexpr float kBlendSeconds = 0.15f;

  // Re-evaluates the pose now. Update does it whenever a parameter or the rules changed, or while a
  // one-shot pose plays out. Public so tests and tools can step it.
  void Evaluate();
  void Advance(float dt);

 protected:
  void Update() override;
  void OnDestroy() override { NextGeneration(); }  // removed: searches no longer find it
  void PrefetchForUpdate() const override;

 private:
  // A figure sets a handful of parameters: a short list searched in place by id.
  struct Param {
    AnimParamId id;
    float number = 0;
    bool trigger = false;
  };
  Param* FindParam(AnimParamId id);
  const Param* FindParam(AnimParamId id) const;
  Param& ParamFor(AnimParamId id);  // made when missing
  void EnterPose(AnimPose p);
  std::vector<Param, ObjectListAllocator<Param>> params_;  // from the objects' slabs, made with the figure
  AnimPose pose_ = AnimPose::Idle;
  AnimPose previous_ = AnimPose::Idle;
  UpperBody upper_ = UpperBody::Free;
  float stateTime_ = 0;
  float previousTime_ = 0;
  float blend_ = 1;
  float cycleOffset_ = 0;
  float oneShotLeft_ = 0;  // a trigger pose playing
  // Evaluation is skipped while nothing it reads changed: parameters, the one-shot and the rules.
  // For the rules only their storage and count are compared: a list that grows, shrinks or moves is
  // noticed, a rule edited in place (or a list of the same length assigned into the same storage)
  // is not; call Evaluate after such a change. Templates set the rules before the first frame.
  bool stale_ = true;
  const void* seenPoseRules_ = nullptr;
  size_t seenPoseRuleCount_ = 0;
  const void* seenUpperRules_ = nullptr;
  size_t seenUpperRuleCount_ = 0;
  AnimPose oneShotPose_ = AnimPose::Idle;
  static void NextGeneration();
  static inline uint32_t generation_ = 1;
};

}  // namespace hc
