#pragma once
// The pooled tween record behind TweenHandle / SequenceHandle. Only the tween sources include this.

#include <cstdint>
#include <functional>

#include "platform/InlineVector.h"
#include "platform/Tween.h"

namespace hc {

enum class TweenKind : uint8_t { Value, Punch, Shake, Jump, Callback, Sequence };

// What a tween writes.
enum class TweenProperty : uint8_t {
  None,
  Position,
  LocalPosition,
  LocalScale,
  Rotation,       // world rotation
  LocalRotation,  // local rotation
  Float,
  Int,
  Vector,
  Color,
};

// How the value travels from start to end.
enum class TweenMode : uint8_t { Lerp, EulerFast, EulerBeyond360, Slerp };

struct TweenChild {
  uint32_t index = 0;
  uint32_t serial = 0;
  double start = 0;  // seconds from the sequence's start
};

struct TweenData {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 while the slot is free
  uint32_t parent = 0;  // owning sequence's index + 1 when nested
  bool alive = false;
  bool nested = false;
  bool paused = false;
  bool started = false;
  bool complete = false;
  bool unscaled = false;
  bool relative = false;
  bool hasTarget = false;
  bool finishing = false;  // inside Kill(complete): a second complete request is ignored

  TweenKind kind = TweenKind::Value;
  TweenProperty property = TweenProperty::None;
  TweenMode mode = TweenMode::Lerp;
  int8_t axis = -1;  // -1: every component; 0..3 one component
  Ease ease = kDefaultEase;
  float easeParam = 0.f;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  float duration = 0.f;
  float delay = 0.f;

  double elapsed = 0;  // seconds since creation, delay included
  int lastLoop = 0;    // loop the last render was in
  int stepsFired = 0;  // OnStepComplete calls in the current pass
  TweenId id;
  Ref<Object> target;
  uint32_t targetSlot = 0;  // the target's slot while hasTarget
  // Neighbours in the list of tweens of the same target slot (pool indices; kNoTween ends it).
  uint32_t prevOfTarget = UINT32_MAX;
  uint32_t nextOfTarget = UINT32_MAX;
  Transform* transform = nullptr;  // valid while `target` (its GameObject) is alive

  // Start and end values (up to four floats: a Vec3, a Color or a Quat as w, x, y, z). Before the
  // start `end` holds the value asked for.
  float start[4] = {0, 0, 0, 0};
  float end[4] = {0, 0, 0, 0};

  // Punch / shake / jump.
  Vec3 strength{0.f};
  int vibrato = 10;
  float elasticity = 1.f;  // punch; randomness in degrees for shakes; jump power
  bool fadeOut = true;
  int jumps = 1;
  uint64_t seed = 0;

  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<int()> getInt;
  std::function<void(int)> setInt;
  std::function<Vec3()> getVector;
  std::function<void(const Vec3&)> setVector;
  std::function<Color()> getColor;
  std::function<void(const Color&)> setColor;

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Sequences.
  InlineVector<TweenChild, 4> children;  // sorted by start time (stable)
  double length = 0;                     // timeline length in seconds
  double lastPlacedAt = 0;               // start of the element added last (Join)
  double cursor = 0;                     // timeline position of the last render
};

}  // namespace hc
