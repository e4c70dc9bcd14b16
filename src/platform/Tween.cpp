// Tween handles, sequence building and the Tween:: helpers for game code.

#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/TweenInternal.h"

namespace hc {
namespace {

// Turns animation requests into records in the engine's tween pool and hands back light handles
// made of a slot index and a serial. The builders in the unnamed namespace create a record and
// fill in its goal, while the Tween:: helpers mostly choose the property and axis. Handle methods
// look the record up again on each call, so a stale handle changes nothing. Sequence methods pass
// children to the manager's Place, or shift the timeline directly for intervals. Several record
// fields change meaning with the tween's kind, so a builder and the manager code that reads its
// record must change together.
uint64_t Fnv1a(std::string_view text, uint64_t h = 14695981039346656037ull) {
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// Negative, NaN and infinite times become 0, so they can't spread into elapsed times or sequence
// lengths: -2 gives 0, while 0.5 stays 0.5.
float Seconds(float s) { return (std::isfinite(s) && s > 0.f) ? s : 0.f; }

// Returns null when no engine exists, which is why each builder tests the result before writing to
// it. The target goes through the manager, not straight into the record, because the manager keeps
// a list of tweens per target object. A null target leaves the tween unbound.
TweenData* NewTween(Object* target, TweenKind kind, TweenProperty property, float duration) {
  if (!Engine::Exists()) return nullptr;
  TweenData& d = Engine::Get().tweens().Create();
  d.kind = kind;
  d.property = property;
  d.duration = Seconds(duration);
  if (target) Engine::Get().tweens().SetTarget(d, target);
  return &d;
}

// The transform is kept as a raw pointer. Binding the tween to the transform's game object is what
// ends the tween before that pointer can be used after the object is gone.
TweenData* NewTransformTween(Transform& t, TweenKind kind, TweenProperty property, float duration) {
  TweenData* d = NewTween(&t.gameObject(), kind, property, duration);
  if (d) d->transform = &t;
  return d;
}

// A null record becomes the default handle, whose serial 0 marks it as empty, so callers can go on
// chaining options without a check.
TweenHandle HandleOf(const TweenData* d) { return d ? TweenHandle(d->index, d->serial) : TweenHandle(); }

void Store3(float* out, const Vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Serves positions and scales alike. A negative axis animates the whole vector; otherwise the
// chosen component goes into end[0], not end[axis]. MoveY to 3 passes (0, 3, 0) with axis 1, so
// end[0] becomes 3 and the two zeros are never read.
TweenHandle MoveTween(Transform& t, TweenProperty property, int axis, const Vec3& to, float duration) {
  TweenData* d = NewTransformTween(t, TweenKind::Value, property, duration);
  if (!d) return {};
  d->axis = static_cast<int8_t>(axis);
  if (axis >= 0)
    d->end[0] = to[axis];
  else
    Store3(d->end, to);
  return HandleOf(d);
}

TweenHandle EulerTween(Transform& t, TweenProperty property, const Vec3& euler, float duration, RotateMode mode) {
  TweenData* d = NewTransformTween(t, TweenKind::Value, property, duration);
  if (!d) return {};
  // The angles are stored as given in both modes, so a 720 stays 720 in the record and this mode
  // alone tells the two kinds of turn apart.
  d->mode = mode == RotateMode::Fast ? TweenMode::EulerFast : TweenMode::EulerBeyond360;
  Store3(d->end, euler);
  return HandleOf(d);
}

TweenHandle QuatTween(Transform& t, TweenProperty property, const Quat& to, float duration) {
  TweenData* d = NewTransformTween(t, TweenKind::Value, property, duration);
  if (!d) return {};
  d->mode = TweenMode::Slerp;
  // Slerp needs unit quaternions, so a scaled input is normalised first. The parts are then stored
  // w first, and whatever reads end must use that same order.
  const Quat q = glm::normalize(to);
  d->end[0] = q.w;
  d->end[1] = q.x;
  d->end[2] = q.y;
  d->end[3] = q.z;
  return HandleOf(d);
}

TweenHandle JumpTween(Transform& t, TweenProperty property, const Vec3& to, float power, int jumps, float duration) {
  TweenData* d = NewTransformTween(t, TweenKind::Jump, property, duration);
  if (!d) return {};
  Store3(d->end, to);
  // For a jump this field carries the hop height, not a springiness. The hop count is raised to at
  // least 1, so 0 or -3 still gives one hop.
  d->elasticity = power;
  d->jumps = jumps < 1 ? 1 : jumps;
  return HandleOf(d);
}

TweenHandle PunchTween(Transform& t, TweenProperty property, const Vec3& punch, float duration, int vibrato,
                       float elasticity) {
  TweenData* d = NewTransformTween(t, TweenKind::Punch, property, duration);
  if (!d) return {};
  // A punch has no end value: the swing goes in strength and the tween returns to where it began.
  // Linear replaces the usual default ease here, and a later SetEase on the handle still overrides
  // it.
  d->strength = punch;
  d->vibrato = vibrato < 1 ? 1 : vibrato;
  d->elasticity = Clamp01(elasticity);
  d->ease = Ease::Linear;
  return HandleOf(d);
}

TweenHandle ShakeTween(Transform& t, TweenProperty property, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
  TweenData* d = NewTransformTween(t, TweenKind::Shake, property, duration);
  if (!d) return {};
  d->strength = strength;
  d->vibrato = vibrato < 1 ? 1 : vibrato;
  // For a shake this field holds the randomness in degrees, so its range is 0 to 180 and not the 0
  // to 1 of a punch.
  d->elasticity = std::clamp(randomness, 0.f, 180.f);
  d->fadeOut = fadeOut;
  // Drawn once at creation, so the jolts can be worked out again from the record. It also advances
  // the shared random stream, so creating a shake shifts the numbers later callers get.
  d->seed = Random::NextU64();
  d->ease = Ease::Linear;
  return HandleOf(d);
}

}  // namespace

// The value 0 is reserved for the empty id, which an empty or null name yields. A real name whose
// hash happens to be 0 is moved to 1 so that it still counts as set.
TweenId::TweenId(std::string_view name) {
  if (name.empty()) return;
  value_ = Fnv1a(name);
  if (value_ == 0) value_ = 1;
}

// Hashes the number's four bytes, lowest first, on top of the hash of "#". The prefix keeps a
// number apart from a text made of the same four bytes. Shifting an unsigned copy gives the same
// id on any byte order and handles negatives: 258 feeds in 2, 1, 0, 0, and -1 feeds in 255 four
// times.
TweenId::TweenId(int number) {
  uint64_t h = Fnv1a("#");
  for (int i = 0; i < 4; ++i) {
    h ^= (static_cast<uint32_t>(number) >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
  value_ = h == 0 ? 1 : h;
}

// ---- options and control ----

template <typename Self>
TweenData* TweenOptions<Self>::Data() const {
  // The lookup is repeated for each call because pool slots are reused; the serial tells this
  // handle's tween from a later one in the same slot. Don't keep the pointer beyond the call.
  TweenManager* m = TweenManager::Current();
  return m ? m->Resolve(index_, serial_) : nullptr;
}

// Casting back to Self keeps the chain's type, so Tween::Sequence().SetDelay(1.f).Append(...)
// still compiles. The other setters end the same way.
template <typename Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
  if (TweenData* d = Data()) d->delay = Seconds(seconds);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetEase(Ease ease, float param) {
  if (TweenData* d = Data()) {
    d->ease = ease;
    d->easeParam = std::isfinite(param) ? param : 0.f;
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetLoops(int loops, LoopType type) {
  if (TweenData* d = Data()) {
    // Any negative count means endless and 0 is treated as one play: -5 becomes -1, 0 becomes 1
    // and 3 stays 3.
    d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    d->loopType = type;
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetRelative(bool relative) {
  if (TweenData* d = Data()) d->relative = relative;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetUpdate(bool unscaledTime) {
  if (TweenData* d = Data()) d->unscaled = unscaledTime;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetId(TweenId id) {
  if (TweenData* d = Data()) d->id = id;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetTarget(Object* target) {
  if (TweenData* d = Data()) {
    // The target's life guards the raw transform pointer, so binding such a tween to another
    // object could leave it writing through a dead transform.
    if (d->transform) {
      Log::Warning("Tweens: a transform tween keeps its transform's object as its target");
    } else {
      Engine::Get().tweens().SetTarget(*d, target);
    }
  }
  return static_cast<Self&>(*this);
}

// Each callback setter replaces the previous function instead of adding to it.
template <typename Self>
Self& TweenOptions<Self>::OnStart(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onStart = std::move(callback);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::OnUpdate(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onUpdate = std::move(callback);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::OnStepComplete(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onStepComplete = std::move(callback);
  return static_cast<Self&>(*this);
}

// Delayed calls and sequence callbacks keep their function in this same slot, so calling
// OnComplete on the handle from DelayedCall replaces the delayed function itself.
template <typename Self>
Self& TweenOptions<Self>::OnComplete(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onComplete = std::move(callback);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::OnKill(std::function<void()> callback) {
  if (TweenData* d = Data()) d->onKill = std::move(callback);
  return static_cast<Self&>(*this);
}

template <typename Self>
void TweenOptions<Self>::Kill(bool complete) {
  // Current() can't be null here, because Data() has just found the record through it.
  if (TweenData* d = Data()) TweenManager::Current()->KillTween(*d, complete);
}

template <typename Self>
void TweenOptions<Self>::Pause() {
  // A nested tween is driven by its sequence's clock, so pausing is left to the sequence.
  if (TweenData* d = Data(); d && !d->nested) d->paused = true;
}

template <typename Self>
void TweenOptions<Self>::Play() {
  if (TweenData* d = Data(); d && !d->nested) d->paused = false;
}

template <typename Self>
bool TweenOptions<Self>::IsActive() const {
  const TweenData* d = Data();
  // A destroyed target may be noticed here before the manager has removed the tween. hasTarget
  // separates a target that has gone from one that was never set; an unbound tween stays active.
  return d && !(d->hasTarget && !d->target.Get());
}

template <typename Self>
bool TweenOptions<Self>::IsPlaying() const {
  const TweenData* d = Data();
  // IsActive() must come first: it is false for a missing record, which stops the later tests from
  // reading through null.
  return IsActive() && !d->paused && !d->complete;
}

template <typename Self>
float TweenOptions<Self>::Duration() const {
  const TweenData* d = Data();
  if (!d) return 0.f;
  // A sequence is created with duration 0 and grows through length instead, so the two kinds are
  // read from different fields.
  return static_cast<float>(d->kind == TweenKind::Sequence ? d->length : d->duration);
}

template <typename Self>
float TweenOptions<Self>::Elapsed() const {
  const TweenData* d = Data();
  // The stored time includes the delay. With a delay of 1, an elapsed 0.4 reports 0 and 1.5
  // reports 0.5.
  return d ? static_cast<float>(std::max(0.0, d->elapsed - d->delay)) : 0.f;
}

template <typename Self>
int TweenOptions<Self>::CompletedLoops() const {
  const TweenData* d = Data();
  return d ? d->stepsFired : 0;
}

// The member bodies live in this source file, so other files can link only to the handle types
// instantiated here. A new handle type needs its own line.
template class TweenOptions<TweenHandle>;
template class TweenOptions<SequenceHandle>;

// ---- sequences ----

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
  TweenData* s = Data();
  TweenData* c = TweenManager::Current() ? TweenManager::Current()->Resolve(tween.index(), tween.serial()) : nullptr;
  // The current length is the start time, so a child added to a 2 second timeline starts at 2. A
  // refusal by Place is not acted on, and the tween is not killed here.
  if (s && c) TweenManager::Current()->Place(*s, *c, s->length);
  return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
  TweenData* s = Data();
  TweenData* c = TweenManager::Current() ? TweenManager::Current()->Resolve(tween.index(), tween.serial()) : nullptr;
  if (s && c) TweenManager::Current()->Place(*s, *c, s->lastPlacedAt);
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, TweenHandle tween) {
  TweenData* s = Data();
  TweenData* c = TweenManager::Current() ? TweenManager::Current()->Resolve(tween.index(), tween.serial()) : nullptr;
  // A negative or non-finite time places the tween at the very start.
  if (s && c) TweenManager::Current()->Place(*s, *c, Seconds(time));
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  TweenData* s = Data();
  // An interval has no child record and never passes through Place, so the started and nested
  // tests are made here. Changing the length later would upset a timeline already playing or
  // already placed in a parent.
  if (!s || s->started || s->nested) return *this;
  // The interval counts as the last element. On a 1 second timeline, adding 1.25 sets this to 1
  // and the length to 2.25, so a following Join starts at 1 beside the gap, while Append starts at
  // 2.25.
  s->lastPlacedAt = s->length;
  s->length += Seconds(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  TweenData* s = Data();
  if (!s || s->started || s->nested) return *this;
  const double shift = Seconds(seconds);
  // Children, length and the join point must move together. Shifting by 0.5 turns starts 0 and 1
  // into 0.5 and 1.5, and a following Join still lines up with the same element.
  for (TweenChild& c : s->children) c.start += shift;
  s->length += shift;
  s->lastPlacedAt += shift;
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
  TweenData* s = Data();
  return s ? InsertCallback(static_cast<float>(s->length), std::move(callback)) : *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
  TweenData* s = Data();
  if (!s) return *this;
  TweenManager& m = *TweenManager::Current();
  // Creating a record may grow the pool, but `s` stays valid because the pool adds chunks and does
  // not move existing records.
  TweenData& c = m.Create();
  c.kind = TweenKind::Callback;
  c.onComplete = std::move(callback);
  // No handle to this record leaves the function, so if the sequence refuses it, nobody else could
  // remove it. Killing without completing keeps the callback from firing.
  if (!m.Place(*s, c, Seconds(time))) m.KillTween(c, false);
  return *this;
}

// ---- helpers ----

namespace Tween {

// Axis -1 selects the whole vector; the single-axis variants below pass 0, 1 or 2 and fill the
// unused components with zeros.
TweenHandle Move(Transform& t, const Vec3& to, float duration) {
  return MoveTween(t, TweenProperty::Position, -1, to, duration);
}
TweenHandle MoveX(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::Position, 0, Vec3(to, 0, 0), duration);
}
TweenHandle MoveY(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::Position, 1, Vec3(0, to, 0), duration);
}
TweenHandle MoveZ(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::Position, 2, Vec3(0, 0, to), duration);
}
TweenHandle LocalMove(Transform& t, const Vec3& to, float duration) {
  return MoveTween(t, TweenProperty::LocalPosition, -1, to, duration);
}
TweenHandle LocalMoveX(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalPosition, 0, Vec3(to, 0, 0), duration);
}
TweenHandle LocalMoveY(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalPosition, 1, Vec3(0, to, 0), duration);
}
TweenHandle LocalMoveZ(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalPosition, 2, Vec3(0, 0, to), duration);
}

TweenHandle Rotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  return EulerTween(t, TweenProperty::Rotation, euler, duration, mode);
}
TweenHandle LocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  return EulerTween(t, TweenProperty::LocalRotation, euler, duration, mode);
}
TweenHandle Rotate(Transform& t, const Quat& to, float duration) {
  return QuatTween(t, TweenProperty::Rotation, to, duration);
}
TweenHandle LocalRotate(Transform& t, const Quat& to, float duration) {
  return QuatTween(t, TweenProperty::LocalRotation, to, duration);
}
TweenHandle LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
  // The world position goes with the world Rotation property. From (1, 0, 0) towards (1, 0, 5) the
  // direction passed on is (0, 0, 5), not scaled to unit length here.
  return QuatTween(t, TweenProperty::Rotation, LookRotation(worldPoint - t.position(), up), duration);
}

TweenHandle Scale(Transform& t, const Vec3& to, float duration) {
  return MoveTween(t, TweenProperty::LocalScale, -1, to, duration);
}
// Wrapping the number in Vec3 selects the vector overload, so this does not call itself.
TweenHandle Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }
TweenHandle ScaleX(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalScale, 0, Vec3(to, 0, 0), duration);
}
TweenHandle ScaleY(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalScale, 1, Vec3(0, to, 0), duration);
}
TweenHandle ScaleZ(Transform& t, float to, float duration) {
  return MoveTween(t, TweenProperty::LocalScale, 2, Vec3(0, 0, to), duration);
}

TweenHandle Jump(Transform& t, const Vec3& to, float power, int jumps, float duration) {
  return JumpTween(t, TweenProperty::Position, to, power, jumps, duration);
}
TweenHandle LocalJump(Transform& t, const Vec3& to, float power, int jumps, float duration) {
  return JumpTween(t, TweenProperty::LocalPosition, to, power, jumps, duration);
}

TweenHandle PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return PunchTween(t, TweenProperty::LocalPosition, punch, duration, vibrato, elasticity);
}
TweenHandle PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  return PunchTween(t, TweenProperty::LocalScale, punch, duration, vibrato, elasticity);
}
TweenHandle PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato, float elasticity) {
  // Degrees travel in the same strength field as distances and scale amounts; the property tells
  // how to read them.
  return PunchTween(t, TweenProperty::LocalRotation, punchDegrees, duration, vibrato, elasticity);
}

TweenHandle ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                          bool fadeOut) {
  return ShakeTween(t, TweenProperty::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                       bool fadeOut) {
  return ShakeTween(t, TweenProperty::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                          bool fadeOut) {
  return ShakeTween(t, TweenProperty::LocalRotation, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  Object* target) {
  TweenData* d = NewTween(target, TweenKind::Value, TweenProperty::Float, duration);
  if (!d) return {};
  // The getter is only stored, not called, so a delay set later on the handle still comes before
  // the start value is read.
  d->getFloat = std::move(getter);
  d->setFloat = std::move(setter);
  d->end[0] = to;
  return HandleOf(d);
}

TweenHandle Int(std::function<int()> getter, std::function<void(int)> setter, int to, float duration, Object* target) {
  TweenData* d = NewTween(target, TweenKind::Value, TweenProperty::Int, duration);
  if (!d) return {};
  d->getInt = std::move(getter);
  d->setInt = std::move(setter);
  // The goal is kept as a float, which holds whole numbers exactly up to 16777216 in size.
  d->end[0] = static_cast<float>(to);
  return HandleOf(d);
}

TweenHandle Vector(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to,
                   float duration, Object* target) {
  TweenData* d = NewTween(target, TweenKind::Value, TweenProperty::Vector, duration);
  if (!d) return {};
  d->getVector = std::move(getter);
  d->setVector = std::move(setter);
  Store3(d->end, to);
  return HandleOf(d);
}

TweenHandle ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                    float duration, Object* target) {
  TweenData* d = NewTween(target, TweenKind::Value, TweenProperty::Color, duration);
  if (!d) return {};
  d->getColor = std::move(getter);
  d->setColor = std::move(setter);
  for (int i = 0; i < 4; ++i) d->end[i] = to[i];
  return HandleOf(d);
}

TweenHandle Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha, float duration,
                 Object* target) {
  TweenData* d = NewTween(target, TweenKind::Value, TweenProperty::Color, duration);
  if (!d) return {};
  d->getColor = std::move(getter);
  d->setColor = std::move(setter);
  // Component 3 is alpha, and its goal sits in end[0] just as for a single-axis move. The getter
  // and setter still exchange whole colours.
  d->axis = 3;
  d->end[0] = alpha;
  return HandleOf(d);
}

TweenHandle DelayedCall(float delay, std::function<void()> callback, Object* target) {
  TweenData* d = NewTween(target, TweenKind::Callback, TweenProperty::None, 0.f);
  if (!d) return {};
  // The wait is the tween's delay and its duration is 0, so SetDelay on the returned handle
  // changes when the callback fires.
  d->delay = Seconds(delay);
  d->onComplete = std::move(callback);
  return HandleOf(d);
}

SequenceHandle Sequence() {
  // Created without a target, so killing by object does not find the sequence until SetTarget
  // binds it, even if its children animate that object.
  TweenData* d = NewTween(nullptr, TweenKind::Sequence, TweenProperty::None, 0.f);
  if (!d) return {};
  // Linear keeps the timeline at an even pace; another ease would bend the timing of everything
  // placed in it.
  d->ease = Ease::Linear;
  return SequenceHandle(d->index, d->serial);
}

int Kill(const Object* target, bool complete) {
  // With no engine there is nothing to kill, so the count is 0 and teardown code can call this
  // without a check.
  return Engine::Exists() ? Engine::Get().tweens().KillTarget(target, complete) : 0;
}
int Kill(const Transform& transform, bool complete) {
  return Engine::Exists() ? Engine::Get().tweens().KillTarget(transform, complete) : 0;
}
int KillById(TweenId id, bool complete) { return Engine::Exists() ? Engine::Get().tweens().KillById(id, complete) : 0; }

}  // namespace Tween

}  // namespace hc
