#pragma once
// Tweens: animations of a position, rotation, scale, colour or number from its current value to a
// target over a duration with an easing curve, with delays, loops, sequences, punches and shakes.
//
//   // Slide a door open, then tell the level.
//   Tween::LocalMove(door.transform(), Vec3(0, 3, 0), 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Opened(); });
//   // Pop the head-count label.
//   Tween::Kill(label.transform());
//   Tween::PunchScale(label.transform(), Vec3(0.25f), 0.25f, 1, 0.1f);
//   // Pull the camera back through one of its fields; the tween dies with the camera component.
//   Tween::Float([this] { return forwardDistance; }, [this](float v) { forwardDistance = v; }, 20.f, 1.5f, this);
//   // Shrink, fade, then call back; killed by id before a new fade starts.
//   Tween::KillById("faderSequence");
//   Tween::Sequence()
//       .SetId("faderSequence")
//       .Append(Tween::Scale(transform(), 1.f, 1.f))
//       .Join(Tween::Fade(getAlpha, setAlpha, 1.f, 0.7f, icon).SetDelay(delay))
//       .AppendInterval(1.25f)
//       .AppendCallback(fadeComplete);
//
// Rules (also in docs/engine.md, "Tweens"):
// - A tween binds to a target object (the transform's GameObject, or a Component / GameObject given
//   to the value tweens) through a Ref. The Ref is checked before every write: once the target is
//   destroyed the tween dies silently, writing nothing and calling no callback. Tweens keep
//   running on inactive objects.
// - Start values are read at the tween's first update after its delay (from the current value),
//   not when it is created. Inside a sequence, when the sequence reaches the tween.
// - Default ease: Ease::OutQuad. Sequences, punches and shakes default to Ease::Linear.
// - Loops: SetLoops(n) plays n times in all (1 = once, -1 = endless). Restart jumps back to the
//   start values, Yoyo plays forwards then backwards, Incremental adds the change each loop. The
//   delay is waited once, before the first loop.
// - Callbacks, per update: OnStart (once, at the first update after the delay), OnUpdate (every
//   update), OnStepComplete (each finished loop), OnComplete (once, at the end), OnKill (when the
//   tween ends or is killed, after OnComplete; not for a destroyed target, nor for KillAll()
//   without complete, the teardown path).
// - A tween created (or added to a sequence) during the manager's update first advances in the next
//   frame; killing anything from inside a callback is safe. A handle to a finished or killed tween
//   is stale: every call on it does nothing, like a Ref.
// - A tween placed in a sequence belongs to it: its own delay and loops play inside the sequence
//   (endless loops count as one), and it can no longer be killed, paused or completed on its own.
//   A sequence cannot be changed after its first update or after it was nested in another one.
//   Sequence callbacks fire when the sequence plays forwards past them.
// - Tween objects are pooled: creating and running tweens in steady state does not touch the heap
//   (callbacks are std::function; keep their captures small).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/TweenEase.h"

namespace hc {

class Transform;
class TweenManager;
struct TweenData;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// How an Euler-angle rotation travels to its target: Fast turns each axis the short way (never more
// than 180 degrees); FastBeyond360 interpolates the angles as given, so (0, 720, 0) spins twice.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

// Name of a tween for KillById: a short text ("faderSequence") or a number.
class TweenId {
 public:
  constexpr TweenId() = default;
  TweenId(std::string_view name);
  TweenId(const char* name) : TweenId(std::string_view(name ? name : "")) {}
  TweenId(int number);
  bool empty() const { return value_ == 0; }
  uint64_t value() const { return value_; }
  bool operator==(const TweenId&) const = default;

 private:
  uint64_t value_ = 0;
};

// Options and control shared by single tweens and sequences. Setters return the handle for
// chaining; on a stale handle they do nothing.
template <typename Self>
class TweenOptions {
 public:
  // Seconds before the tween starts (once, before the first loop).
  Self& SetDelay(float seconds);
  // `param` tunes back (overshoot), elastic (amplitude) and flash (swing count) curves.
  Self& SetEase(Ease ease, float param = 0.f);
  // Plays `loops` times in all; -1 loops forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The target value is an offset from the start value (rotations: degrees to turn by).
  Self& SetRelative(bool relative = true);
  // Counts real time instead of scaled game time (ignores the time scale and pause by scale 0).
  Self& SetUpdate(bool unscaledTime);
  Self& SetId(TweenId id);
  // Binds the tween's life to `target` (kills it silently when the target is destroyed).
  Self& SetTarget(Object* target);
  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnStepComplete(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // Removes the tween. With `complete` it first jumps to its end values and calls OnComplete (an
  // endless tween ends its current loop).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  // Alive: not finished, not killed, target not destroyed.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop (without the delay); a sequence's whole length.
  float Duration() const;
  // Seconds played since the delay ended, over all loops.
  float Elapsed() const;
  // Loops finished so far.
  int CompletedLoops() const;

  // Internals: slot and serial of the pooled tween.
  uint32_t index() const { return index_; }
  uint32_t serial() const { return serial_; }

 protected:
  TweenOptions() = default;
  TweenOptions(uint32_t index, uint32_t serial) : index_(index), serial_(serial) {}
  TweenData* Data() const;

  uint32_t index_ = 0;
  uint32_t serial_ = 0;  // 0: empty handle
};

// A single tween or, converted from a SequenceHandle, a sequence. Cheap to copy.
class TweenHandle : public TweenOptions<TweenHandle> {
 public:
  TweenHandle() = default;
  TweenHandle(uint32_t index, uint32_t serial) : TweenOptions(index, serial) {}
  bool operator==(const TweenHandle& o) const { return index_ == o.index_ && serial_ == o.serial_; }
};

// A timeline of tweens, intervals and callbacks; owns what is placed in it.
class SequenceHandle : public TweenOptions<SequenceHandle> {
 public:
  SequenceHandle() = default;
  SequenceHandle(uint32_t index, uint32_t serial) : TweenOptions(index, serial) {}
  operator TweenHandle() const { return TweenHandle(index_, serial_); }

  // At the end of the timeline.
  SequenceHandle& Append(TweenHandle tween);
  // At the start time of the element added last (tween, callback or interval).
  SequenceHandle& Join(TweenHandle tween);
  // At `time` seconds from the sequence's start; the timeline grows when needed.
  SequenceHandle& Insert(float time, TweenHandle tween);
  SequenceHandle& AppendInterval(float seconds);
  // Shifts everything placed so far later by `seconds`.
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> callback);
  SequenceHandle& InsertCallback(float time, std::function<void()> callback);
};

// Runs every tween. The engine calls Update once per frame after the routine pass.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager handles talk to (the engine's); nullptr when there is none.
  static TweenManager* Current();

  // Advances every live tween by the frame's scaled (or, for unscaled tweens, real) delta.
  void Update(float deltaTime, float unscaledDeltaTime);
  // Kills every tween. Without `complete` no callback runs (the scene may already be gone); with it
  // each first jumps to its end and calls OnComplete and OnKill, in creation order.
  void KillAll(bool complete = false);
  // Kills the top-level tweens whose target is `target` (a tween inside a sequence goes with its
  // sequence; give the sequence a target with SetTarget); returns how many.
  int KillTarget(const Object* target, bool complete = false);
  int KillTarget(const Transform& transform, bool complete = false);
  int KillById(TweenId id, bool complete = false);
  int PauseTarget(const Object* target);
  int PlayTarget(const Object* target);
  // True when a live tween has `target` as its target.
  bool IsTweening(const Object* target) const;
  // Live top-level tweens and sequences.
  int ActiveCount() const;
  // Pooled tween objects, live or free (for the benchmark and leak checks).
  size_t PoolSize() const { return chunks_.size() * kChunkSize; }
  // Makes tween objects ahead until `tweens` are free (a pool keeper's fill behind the loading
  // screen), with room for every object made to be live at once.
  void Reserve(size_t tweens);

  // Internals used by the handles and the Tween:: helpers.
  TweenData* Resolve(uint32_t index, uint32_t serial) const;
  TweenData& Create();
  // Sets (or clears, with null) the object a tween belongs to.
  void SetTarget(TweenData& d, Object* target);
  void KillTween(TweenData& d, bool complete);
  // Places `child` at `time` seconds in `sequence`; false (with a log line) when either cannot take
  // part any more.
  bool Place(TweenData& sequence, TweenData& child, double time);

 private:
  static constexpr size_t kChunkSize = 256;
  TweenData& At(uint32_t index) const;
  void AddChunk();
  void Advance(TweenData& d, double dt);
  void Render(TweenData& d, double time);
  void RenderTween(TweenData& d, double time);
  void RenderSequence(TweenData& d, double time);
  void MoveSequenceCursor(TweenData& seq, double pos);
  void RewindChildren(TweenData& seq);
  bool Startup(TweenData& d);
  void Apply(TweenData& d, float progress, int loop);
  void Finish(TweenData& d);
  void MarkDead(TweenData& d, bool callOnKill);
  void Free(TweenData& d);
  void Sweep();

  std::vector<std::unique_ptr<TweenData[]>> chunks_;  // stable addresses; never shrinks
  std::vector<uint32_t> free_;
  std::vector<uint32_t> roots_;  // top-level tweens in creation order (dead ones until the sweep)
  // The live tweens of each target object slot, as lists through the tweens themselves (a tween
  // leaves its list when it dies, not at the sweep): the target calls (kill, pause, play, ask) visit
  // only those, not every tween. A spawning soldier kills the tweens of each of its weapon models,
  // and every hit on an enemy restarts its flash.
  static constexpr uint32_t kNoTween = UINT32_MAX;
  std::vector<uint32_t> firstOfTarget_;  // per object slot
  std::vector<uint32_t> scratch_;        // tweens to kill, stacked when a kill's callback kills again
  uint32_t FirstOfTarget(const Object* target) const {
    return target && target->slot() < firstOfTarget_.size() ? firstOfTarget_[target->slot()] : kNoTween;
  }
  void Unlink(TweenData& d);
  // Calls f on each live top-level tween whose target is `target`, in no particular order.
  template <typename F>
  void ForEachOfTarget(const Object* target, F&& f) const;
  bool updating_ = false;
  bool needsSweep_ = false;  // something died or was nested since the last sweep
};

// Helpers for game code. Transform tweens target the transform's GameObject. Every helper returns
// an empty (stale) handle when no engine runs.
namespace Tween {

TweenHandle Move(Transform& transform, const Vec3& to, float duration);
TweenHandle MoveX(Transform& transform, float to, float duration);
TweenHandle MoveY(Transform& transform, float to, float duration);
TweenHandle MoveZ(Transform& transform, float to, float duration);
TweenHandle LocalMove(Transform& transform, const Vec3& to, float duration);
TweenHandle LocalMoveX(Transform& transform, float to, float duration);
TweenHandle LocalMoveY(Transform& transform, float to, float duration);
TweenHandle LocalMoveZ(Transform& transform, float to, float duration);
// Euler angles in degrees (world / local).
TweenHandle Rotate(Transform& transform, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& transform, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
// Quaternion targets take the shortest arc.
TweenHandle Rotate(Transform& transform, const Quat& to, float duration);
TweenHandle LocalRotate(Transform& transform, const Quat& to, float duration);
// Turns to face `worldPoint` (the facing is worked out when the tween is created).
TweenHandle LookAt(Transform& transform, const Vec3& worldPoint, float duration, const Vec3& up = kUp);
TweenHandle Scale(Transform& transform, const Vec3& to, float duration);
TweenHandle Scale(Transform& transform, float to, float duration);
TweenHandle ScaleX(Transform& transform, float to, float duration);
TweenHandle ScaleY(Transform& transform, float to, float duration);
TweenHandle ScaleZ(Transform& transform, float to, float duration);
// Moves to `to` while hopping `jumps` times `power` units high (world / local position).
TweenHandle Jump(Transform& transform, const Vec3& to, float power, int jumps, float duration);
TweenHandle LocalJump(Transform& transform, const Vec3& to, float power, int jumps, float duration);

// Punches swing the local position / scale / Euler rotation out by `punch` and back, `vibrato`
// swings per second with back-swings of `elasticity` (0..1) of the swing, and end exactly on the
// start value.
TweenHandle PunchPosition(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.f);
TweenHandle PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.f);
TweenHandle PunchRotation(Transform& transform, const Vec3& punchDegrees, float duration, int vibrato = 10,
                          float elasticity = 1.f);
// Shakes jitter the local position / scale / Euler rotation by up to `strength` per axis, `vibrato`
// jolts per second, each jolt turning up to `randomness` degrees (0..180) away from the opposite of
// the last; with fadeOut the jolts shrink to nothing. Ends exactly on the start value. Random
// directions come from hc::Random when the shake is created.
TweenHandle ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeScale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                       float randomness = 90.f, bool fadeOut = true);
TweenHandle ShakeRotation(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                          float randomness = 90.f, bool fadeOut = true);
inline TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                                 float randomness = 90.f, bool fadeOut = true) {
  return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
inline TweenHandle ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10,
                                 float randomness = 90.f, bool fadeOut = true) {
  return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

// Any value through a getter and a setter. With a `target` the tween dies with that object; without
// one it lives until it ends or is killed, so the setter must stay valid that long.
TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  Object* target = nullptr);
// Whole numbers: the value is interpolated and rounded to the nearest integer for the setter.
TweenHandle Int(std::function<int()> getter, std::function<void(int)> setter, int to, float duration,
                Object* target = nullptr);
TweenHandle Vector(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to,
                   float duration, Object* target = nullptr);
TweenHandle ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                    float duration, Object* target = nullptr);
// Only the alpha of a colour.
TweenHandle Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha, float duration,
                 Object* target = nullptr);
// Calls `callback` after `delay` seconds (a tween with no value).
TweenHandle DelayedCall(float delay, std::function<void()> callback, Object* target = nullptr);

SequenceHandle Sequence();

// Control through the engine's manager; each returns how many tweens it affected.
int Kill(const Object* target, bool complete = false);
int Kill(const Transform& transform, bool complete = false);
int KillById(TweenId id, bool complete = false);

}  // namespace Tween

}  // namespace hc
