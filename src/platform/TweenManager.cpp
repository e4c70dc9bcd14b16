// The tween pool and the per-frame update: timing, loops, sequences and the value writers.

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefetch.h"
#include "platform/TweenInternal.h"

namespace hc {
namespace {

// Runs tweens out of a chunked pool and writes their values to transforms and setters. Update adds
// the frame delta to a top-level tween's elapsed time, Render turns that time into a loop and a
// fraction, and Apply writes the eased value. A sequence instead moves a cursor along its timeline
// and renders its children from there. Callbacks may kill tweens or destroy targets, so the render
// code checks Valid after them. Death has two stages: MarkDead clears `alive` at once, and the
// Sweep at the end of Update returns the slot to the free list, so records stay readable while a
// pass runs.
TweenManager* gCurrent = nullptr;
uint32_t gSerial = 0;  // shared by every manager, so a handle from an earlier engine never matches

uint32_t NextSerial() {
  // Zero marks a free slot and an empty handle, so the counter steps over it when it wraps.
  if (++gSerial == 0) gSerial = 1;
  return gSerial;
}

// The separate `hasTarget` flag tells a tween that was never bound, which is never gone, from one
// whose bound object has been destroyed.
bool TargetGone(const TweenData& d) { return d.hasTarget && !d.target.Get(); }
bool Valid(const TweenData& d) { return d.alive && !TargetGone(d); }

double Length(const TweenData& d) { return d.kind == TweenKind::Sequence ? d.length : d.duration; }

// Seconds a tween takes inside a sequence (endless loops count once), delay included.
double Span(const TweenData& d) { return d.delay + Length(d) * (d.loops < 0 ? 1 : d.loops); }

// Loops actually played: nested and zero-length tweens cannot loop forever.
int PlayedLoops(const TweenData& d) { return (d.loops < 0 && (d.nested || Length(d) <= 0)) ? 1 : d.loops; }

struct LoopPos {
  int loop;
  double frac;    // 0..1 within the loop
  double inLoop;  // seconds into the loop
  bool finished;
};

// With length 1 and 3 loops, t = 2.5 gives loop 2 at fraction 0.5. A time on an inner boundary
// belongs to the next loop, so t = 1 is loop 1 at fraction 0. At t = 3 the result stays in loop 2
// at fraction 1, so the last render lands on the end value and not on a fresh start.
LoopPos Locate(double t, double length, int loops) {
  if (length <= 0) return {loops < 0 ? 0 : loops - 1, 1.0, 0.0, true};
  const double n = t / length;
  if (loops >= 0 && n >= loops) return {loops - 1, 1.0, length, true};
  // The cap keeps the cast to int in range when an endless tween has a tiny length; the clamps
  // below then hold the fraction within its loop.
  const double whole = std::min(std::floor(n), double(INT_MAX / 2));
  return {static_cast<int>(whole), std::clamp(n - whole, 0.0, 1.0), std::clamp(t - whole * length, 0.0, length), false};
}

// Loops count from 0, so under Yoyo the odd ones run backwards.
bool LoopForward(const TweenData& d, int loop) { return !(d.loopType == LoopType::Yoyo && loop % 2 == 1); }

Vec3 Load3(const float* v) { return Vec3(v[0], v[1], v[2]); }
void Store3(float* out, const Vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Quat LoadQuat(const float* v) { return Quat(v[0], v[1], v[2], v[3]); }
void StoreQuat(float* out, const Quat& q) {
  out[0] = q.w;
  out[1] = q.x;
  out[2] = q.y;
  out[3] = q.z;
}

// Segments of a punch or shake: `vibrato` per second, at least two (out and back).
int Segments(const TweenData& d) {
  // The small addition keeps a product that rounds to just under a whole number from losing a
  // segment. Vibrato 10 over 0.25 s gives 2.5, cut to 2; vibrato 1 over the same time gives 0 and
  // is raised to 2.
  const int n = static_cast<int>(static_cast<float>(d.vibrato) * d.duration + 1e-4f);
  return n < 2 ? 2 : (n > 10000 ? 10000 : n);
}

// Half a cosine wave from 0 to 1 with no slope at either end, so a punch slows into its turning
// points instead of snapping round.
float SmoothSwing(float f) { return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * f); }

// Punch waypoints: 0, +1, -elasticity * decay, +decay, ..., 0.
float PunchWaypoint(int i, int segments, float elasticity) {
  if (i <= 0 || i >= segments) return 0.f;
  // With 4 segments and elasticity 0.5 the waypoints are 0, 1, -0.33, 0.33 and 0: the first swing
  // has full strength, and the even ones are back-swings scaled by the elasticity.
  const float decay = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
  return (i % 2 == 1) ? decay : -decay * elasticity;
}

Vec3 PunchOffset(const TweenData& d, float progress) {
  const int segments = Segments(d);
  const float s = Clamp01(progress) * static_cast<float>(segments);
  // At progress 1 the product equals `segments`; holding k to the last segment gives a fraction of
  // 1 there, which lands on the closing zero waypoint.
  const int k = std::min(static_cast<int>(s), segments - 1);
  const float a = PunchWaypoint(k, segments, d.elasticity);
  const float b = PunchWaypoint(k + 1, segments, d.elasticity);
  return d.strength * (a + (b - a) * SmoothSwing(s - static_cast<float>(k)));
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. It keeps no state, so the
// same input gives the same result on any render.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A unit vector that depends only on (seed, i).
Vec3 HashedDirection(uint64_t seed, int i) {
  const uint64_t h = Mix(seed ^ Mix(static_cast<uint64_t>(i) + 1));
  // The shifts 0, 21 and 42 pick 20-bit fields that do not overlap, and each is scaled to [-1, 1].
  auto part = [&](int shift) { return static_cast<float>((h >> shift) & 0xFFFFF) / float(0xFFFFF) * 2.f - 1.f; };
  const Vec3 v(part(0), part(21), part(42));
  const float len = glm::length(v);
  // A vector this short has no usable direction and dividing by its length could blow up, so a
  // fixed unit vector stands in.
  return len > 1e-3f ? v / len : kUp;
}

// Waypoints are worked out from the seed whenever they are needed and not stored, so looping or
// playing backwards shows the same jolts. The base direction flips sign from one jolt to the next.
// Randomness 0 keeps that plain back and forth, 90 blends it equally with a hashed direction, and
// 180 uses the hashed direction alone.
Vec3 ShakeWaypoint(const TweenData& d, int i, int segments) {
  if (i <= 0 || i >= segments) return Vec3(0.f);
  const Vec3 base = HashedDirection(d.seed, 0) * ((i % 2 == 1) ? 1.f : -1.f);
  const float amount = std::clamp(d.elasticity / 180.f, 0.f, 1.f);  // randomness
  Vec3 dir = base * (1.f - amount) + HashedDirection(d.seed, i) * amount;
  const float len = glm::length(dir);
  // Two opposite directions can cancel in the blend, in which case the base direction is used.
  dir = len > 1e-3f ? dir / len : base;
  // With 4 segments the fading jolts have 0.75, 0.5 and 0.25 of the strength.
  const float decay = d.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.f;
  return dir * d.strength * decay;
}

// Same segment walk as the punch, but joined by straight lines, which keeps the sharp corners of a
// jitter.
Vec3 ShakeOffset(const TweenData& d, float progress) {
  const int segments = Segments(d);
  const float s = Clamp01(progress) * static_cast<float>(segments);
  const int k = std::min(static_cast<int>(s), segments - 1);
  const Vec3 a = ShakeWaypoint(d, k, segments);
  const Vec3 b = ShakeWaypoint(d, k + 1, segments);
  return a + (b - a) * (s - static_cast<float>(k));
}

// Height of the hop at `progress`, in units of the jump power.
float JumpArc(float progress, int jumps) {
  const float p = Clamp01(progress);
  if (p >= 1.f) return 0.f;
  const float s = p * static_cast<float>(jumps < 1 ? 1 : jumps);
  const float f = s - std::floor(s);
  // A parabola that is 0 at both ends of a hop and 1 in its middle. With 2 jumps, progress 0.25 is
  // the middle of the first hop and gives 4 * 0.5 * 0.5 = 1.
  return 4.f * f * (1.f - f);
}

// Uses `transform` without checking it, so the target must have been checked first; Startup and
// Apply both do so on entry.
Vec3 ReadVec3(const TweenData& d) {
  switch (d.property) {
    case TweenProperty::Position:
      return d.transform->position();
    case TweenProperty::LocalPosition:
      return d.transform->localPosition();
    case TweenProperty::LocalScale:
      return d.transform->localScale();
    case TweenProperty::Vector:
      return d.getVector ? d.getVector() : Vec3(0.f);
    default:
      return Vec3(0.f);
  }
}

void WriteVec3(TweenData& d, const Vec3& v) {
  switch (d.property) {
    case TweenProperty::Position:
      d.transform->SetPosition(v);
      break;
    case TweenProperty::LocalPosition:
      d.transform->SetLocalPosition(v);
      break;
    case TweenProperty::LocalScale:
      d.transform->SetLocalScale(v);
      break;
    case TweenProperty::Vector:
      if (d.setVector) d.setVector(v);
      break;
    default:
      break;
  }
}

bool IsVec3Property(TweenProperty p) {
  return p == TweenProperty::Position || p == TweenProperty::LocalPosition || p == TweenProperty::LocalScale ||
         p == TweenProperty::Vector;
}

Quat ReadRotation(const TweenData& d) {
  return d.property == TweenProperty::Rotation ? d.transform->rotation() : d.transform->localRotation();
}
void WriteRotation(TweenData& d, const Quat& q) {
  if (d.property == TweenProperty::Rotation)
    d.transform->SetRotation(q);
  else
    d.transform->SetLocalRotation(q);
}

}  // namespace

TweenManager::TweenManager() { gCurrent = this; }

TweenManager::~TweenManager() {
  // A newer manager may have taken over the global pointer, and destroying an older one must not
  // clear it.
  if (gCurrent == this) gCurrent = nullptr;
}

TweenManager* TweenManager::Current() { return gCurrent; }

// Index 300 is element 44 of chunk 1.
TweenData& TweenManager::At(uint32_t index) const { return chunks_[index / kChunkSize][index % kChunkSize]; }

TweenData* TweenManager::Resolve(uint32_t index, uint32_t serial) const {
  if (serial == 0 || index >= PoolSize()) return nullptr;
  TweenData& d = At(index);
  // A killed tween keeps its serial until the sweep, so the serial alone would still match;
  // testing `alive` makes its handles stale straight away.
  return (d.serial == serial && d.alive) ? &d : nullptr;
}

void TweenManager::AddChunk() {
  const auto base = static_cast<uint32_t>(PoolSize());
  chunks_.push_back(std::make_unique<TweenData[]>(kChunkSize));
  // A slot appears at most once in either list, so room for the whole pool means later pushes to
  // them do not allocate.
  free_.reserve(PoolSize());
  roots_.reserve(PoolSize());
  // The free list is taken from its back: the new chunk goes under what is already free, lowest
  // index nearest the top, so the order of hand-outs is the same whether it was made ahead or not.
  for (uint32_t i = 0; i < kChunkSize; ++i) chunks_.back()[i].index = base + i;
  free_.insert(free_.begin(), kChunkSize, 0);
  for (uint32_t i = 0; i < kChunkSize; ++i) free_[i] = base + (kChunkSize - 1 - i);
}

void TweenManager::Reserve(size_t tweens) {
  while (free_.size() < tweens) AddChunk();
  // Every object made so far may be a tween's target.
  if (firstOfTarget_.size() < Object::slotCount() + 1024) firstOfTarget_.resize(Object::slotCount() + 1024, kNoTween);
}

// Relies on Free having reset the record, and sets just the serial and the live flag. The new
// tween starts at the top level with no target. Adding a chunk does not move existing records, so
// references to them stay good, but `roots_` may grow, which is why loops that run callbacks go by
// index.
TweenData& TweenManager::Create() {
  if (free_.empty()) AddChunk();
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenData& d = At(index);
  d.serial = NextSerial();
  d.alive = true;
  roots_.push_back(index);
  return d;
}

void TweenManager::Unlink(TweenData& d) {
  if (!d.hasTarget) return;
  // Already out of its target's list (it died before the sweep freed it).
  if (d.prevOfTarget == kNoTween && firstOfTarget_[d.targetSlot] != d.index) return;
  if (d.prevOfTarget != kNoTween)
    At(d.prevOfTarget).nextOfTarget = d.nextOfTarget;
  else
    firstOfTarget_[d.targetSlot] = d.nextOfTarget;
  if (d.nextOfTarget != kNoTween) At(d.nextOfTarget).prevOfTarget = d.prevOfTarget;
  // Cleared links, together with a list head that is some other tween, are how a second Unlink
  // sees that there is nothing left to do.
  d.prevOfTarget = d.nextOfTarget = kNoTween;
}

void TweenManager::SetTarget(TweenData& d, Object* target) {
  // Must come before `targetSlot` changes, since the old slot is needed to find the list the tween
  // is leaving.
  Unlink(d);
  d.target.Reset(target);
  d.hasTarget = target != nullptr;
  if (!target) return;
  d.targetSlot = target->slot();
  if (d.targetSlot >= firstOfTarget_.size()) firstOfTarget_.resize(d.targetSlot + 1024, kNoTween);
  d.prevOfTarget = kNoTween;
  d.nextOfTarget = firstOfTarget_[d.targetSlot];
  if (d.nextOfTarget != kNoTween) At(d.nextOfTarget).prevOfTarget = d.index;
  firstOfTarget_[d.targetSlot] = d.index;
}

template <typename F>
void TweenManager::ForEachOfTarget(const Object* target, F&& f) const {
  for (uint32_t i = FirstOfTarget(target); i != kNoTween;) {
    TweenData& d = At(i);
    // The next index is read before the call, so the walk goes on even if `f` changes this tween's
    // links.
    i = d.nextOfTarget;
    // Lists belong to object slots, not objects, so one can still hold tweens of an earlier object
    // that used the slot. Comparing the pointer and resolving the Ref filters those out.
    if (d.alive && !d.nested && d.target.Raw() == target && d.target.Get()) f(d);
  }
}

void TweenManager::Free(TweenData& d) {
  if (d.serial == 0) return;
  Unlink(d);
  for (const TweenChild& c : d.children) {
    TweenData& child = At(c.index);
    // The serial shows that the slot still holds this sequence's child and has not been handed out
    // again.
    if (child.serial == c.serial) Free(child);
  }
  const uint32_t index = d.index;
  InlineVector<TweenChild, 4> keep = std::move(d.children);  // keeps its room for the next sequence
  keep.clear();
  // Resetting the whole record drops the callbacks with whatever they captured, and sets the
  // serial to 0, which marks the slot as free.
  d = TweenData{};
  d.children = std::move(keep);
  d.index = index;
  free_.push_back(index);
}

// Compacts the list in place, so the survivors keep their creation order. Update calls it after
// its pass, when the loop no longer needs the old positions.
void TweenManager::Sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  size_t kept = 0;
  for (size_t r = 0; r < roots_.size(); ++r) {
    TweenData& d = At(roots_[r]);
    if (d.serial == 0) continue;  // freed with its sequence
    if (d.nested) continue;       // owned (and freed) by its sequence
    if (!d.alive) {
      Free(d);
      continue;
    }
    roots_[kept++] = roots_[r];
  }
  roots_.resize(kept);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback that calls Update would otherwise advance tweens twice and free records that the
  // outer pass is still using.
  if (updating_) return;
  updating_ = true;
  const size_t count = roots_.size();  // tweens created during the pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // A tween's record spans several cache lines and its target lies elsewhere: the record's
    // timing fields and callbacks are fetched eight ahead, its target's transform four ahead.
    if (i + 8 < count) {
      const TweenData& ahead = At(roots_[i + 8]);
      PrefetchSpan(&ahead, &ahead.end[4]);
      __builtin_prefetch(&ahead.onUpdate);
      __builtin_prefetch(&ahead.onComplete);
    }
    if (i + 4 < count)  // (the pointer may be out of date: a fetch of it is harmless, nothing reads it)
      if (const auto* t = reinterpret_cast<const char*>(At(roots_[i + 4]).transform)) {
        __builtin_prefetch(t);
        __builtin_prefetch(t + 64);
      }
    TweenData& d = At(roots_[i]);
    // Dead and nested tweens stay in the list until the sweep. A nested one must be skipped
    // because its sequence drives its time.
    if (!d.alive || d.nested || d.paused) continue;
    Advance(d, d.unscaled ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  Sweep();
}

void TweenManager::Advance(TweenData& d, double dt) {
  if (TargetGone(d)) {
    MarkDead(d, false);
    return;
  }
  d.elapsed += dt;
  Render(d, d.elapsed);
  // The target is checked again because a callback during the render may have destroyed it, and
  // then OnKill must stay silent.
  if (d.alive && d.complete) MarkDead(d, !TargetGone(d));
}

void TweenManager::Render(TweenData& d, double time) {
  if (d.kind == TweenKind::Sequence)
    RenderSequence(d, time);
  else
    RenderTween(d, time);
}

void TweenManager::RenderTween(TweenData& d, double time) {
  if (TargetGone(d)) return;
  const double t = time - d.delay;
  if (t < 0) {
    // Played back before its start by a sequence: show the start values again.
    if (d.started && d.kind != TweenKind::Callback) Apply(d, 0.f, 0);
    // Clearing these lets the tween complete and fire its step callbacks again when the sequence
    // next plays forwards over it.
    d.complete = false;
    d.lastLoop = 0;
    d.stepsFired = 0;
    return;
  }
  if (!d.started) {
    // Start values are captured once per tween. `started` stays set when a sequence loops or plays
    // back, so a relative target is not added a second time.
    if (!Startup(d)) return;
    d.started = true;
    if (d.onStart) {
      d.onStart();
      if (!Valid(d)) return;
    }
  }
  const int loops = PlayedLoops(d);
  const LoopPos at = Locate(t, d.duration, loops);
  // After a jump back to loop 1 with 3 steps already fired, the count falls to 1, so the later
  // loops report again.
  if (at.loop < d.lastLoop) d.stepsFired = std::min(d.stepsFired, at.loop);
  d.lastLoop = at.loop;
  if (!at.finished) d.complete = false;
  // Mirroring comes before the easing, so a backward loop retraces the forward curve: a quarter of
  // the way back is the eased value at 0.75.
  const double frac = LoopForward(d, at.loop) ? at.frac : 1.0 - at.frac;
  Apply(d, EvaluateEase(d.ease, static_cast<float>(frac), d.easeParam), at.loop);
  if (d.onUpdate) {
    d.onUpdate();
    if (!Valid(d)) return;
  }
  // A finished tween stays in its last loop, so with 3 loops `at.loop` is 2 while 3 steps are due.
  const int steps = at.finished ? loops : at.loop;
  if (steps - d.stepsFired > 1000) d.stepsFired = steps - 1;  // a huge frame over a tiny loop
  while (d.stepsFired < steps) {
    ++d.stepsFired;
    if (d.onStepComplete) {
      d.onStepComplete();
      if (!Valid(d)) return;
    }
  }
  if (at.finished && !d.complete) {
    // Set before the callback runs, so completing the tween again from inside OnComplete does not
    // call it twice.
    d.complete = true;
    if (d.onComplete) d.onComplete();
  }
}

void TweenManager::RenderSequence(TweenData& d, double time) {
  if (TargetGone(d)) return;
  const double t = time - d.delay;
  if (t < 0) {
    // Moving the cursor to 0 puts children that had started back on their start values.
    if (d.started && d.cursor > 0) MoveSequenceCursor(d, 0);
    d.complete = false;
    d.lastLoop = 0;
    d.stepsFired = 0;
    return;
  }
  if (!d.started) {
    d.started = true;
    d.cursor = 0;
    d.lastLoop = 0;
    if (d.onStart) {
      d.onStart();
      if (!Valid(d)) return;
    }
  }
  const int loops = PlayedLoops(d);
  const LoopPos at = Locate(t, d.length, loops);
  if (at.loop < d.lastLoop) {  // played backwards by an outer sequence
    d.lastLoop = at.loop;
    d.stepsFired = std::min(d.stepsFired, at.loop);
    d.complete = false;
  }
  if (at.loop - d.lastLoop > 64) {  // a huge frame over a tiny loop: skip the loops in between
    // Going from loop 0 to loop 100 counts 99 loops as done without their callbacks, and leaves
    // one to be played below.
    d.stepsFired += at.loop - 1 - d.lastLoop;
    d.lastLoop = at.loop - 1;
  }
  while (d.lastLoop < at.loop) {
    // Plays the loop out to its edge before leaving it, so children reach their final values and
    // callbacks near the end still fire on a long frame.
    MoveSequenceCursor(d, LoopForward(d, d.lastLoop) ? d.length : 0.0);
    if (!Valid(d)) return;
    ++d.stepsFired;
    if (d.onStepComplete) {
      d.onStepComplete();
      if (!Valid(d)) return;
    }
    ++d.lastLoop;
    // A Yoyo loop goes on from the edge where the last one stopped, so rewinding would make it
    // jump.
    if (d.loopType != LoopType::Yoyo) RewindChildren(d);
  }
  if (!at.finished) d.complete = false;
  const bool forward = LoopForward(d, at.loop);
  double pos;
  if (d.ease == Ease::Linear) {  // exact timeline seconds, so elements start on their frame
    pos = forward ? at.inLoop : d.length - at.inLoop;
  } else {
    const double frac = forward ? at.frac : 1.0 - at.frac;
    // Overshooting curves leave the 0..1 range, but the cursor has to stay on the timeline.
    pos = std::clamp(d.length * EvaluateEase(d.ease, static_cast<float>(frac), d.easeParam), 0.0, d.length);
  }
  MoveSequenceCursor(d, pos);
  if (!Valid(d)) return;
  if (d.onUpdate) {
    d.onUpdate();
    if (!Valid(d)) return;
  }
  if (at.finished) {
    while (d.stepsFired < loops) {
      ++d.stepsFired;
      if (d.onStepComplete) {
        d.onStepComplete();
        if (!Valid(d)) return;
      }
    }
    if (!d.complete) {
      d.complete = true;
      if (d.onComplete) d.onComplete();
    }
  }
}

void TweenManager::MoveSequenceCursor(TweenData& seq, double pos) {
  const double from = seq.cursor;
  seq.cursor = pos;
  const size_t n = seq.children.size();  // a started sequence takes no new elements
  // Equality counts as forwards, so a callback at time 0 fires on a first render at position 0,
  // even in a sequence with no length.
  if (pos >= from) {
    for (size_t i = 0; i < n; ++i) {
      const TweenChild c = seq.children[i];
      if (c.start > pos) break;  // sorted by start
      TweenData* child = Resolve(c.index, c.serial);
      // Skipping finished children also keeps them from writing over a later child that animates
      // the same property.
      if (!child || child->complete) continue;
      if (child->kind == TweenKind::Callback) {
        child->started = true;
        child->complete = true;
        if (child->onComplete) child->onComplete();
      } else {
        // For a child starting at 1 with a span of 0.5, a cursor at 1.7 gives 0.7, held to 0.5, so
        // a long frame ends it exactly on its end.
        child->elapsed = std::min(pos - c.start, Span(*child));
        Render(*child, child->elapsed);
      }
      if (!Valid(seq)) return;
    }
  } else {
    // Backwards runs from last to first, so where several children write the same property the
    // earliest one has the final say.
    for (size_t i = n; i-- > 0;) {
      const TweenChild c = seq.children[i];
      if (c.start > from) continue;  // not reached yet
      TweenData* child = Resolve(c.index, c.serial);
      if (!child) continue;
      if (child->kind == TweenKind::Callback) {
        // Re-arms a callback the cursor has passed going back, without calling it; it fires on the
        // next forward pass.
        if (pos < c.start) child->complete = false;
        continue;
      }
      if (!child->started) continue;
      const double local = std::clamp(pos - c.start, 0.0, Span(*child));
      // Already rendered at this time, for instance a child that is still held at its end.
      if (local == child->elapsed) continue;
      child->elapsed = local;
      Render(*child, local);
      if (!Valid(seq)) return;
    }
  }
}

// Writes start values straight through Apply, so no child callback runs. The order is last to
// first for the same reason as in backward play. `started` is left set, so the next loop reuses
// the captured start values.
void TweenManager::RewindChildren(TweenData& seq) {
  for (size_t i = seq.children.size(); i-- > 0;) {
    const TweenChild c = seq.children[i];
    TweenData* child = Resolve(c.index, c.serial);
    if (!child) continue;
    if (child->kind == TweenKind::Sequence)
      RewindChildren(*child);
    else if (child->kind != TweenKind::Callback && child->started && !TargetGone(*child))
      Apply(*child, 0.f, 0);
    child->elapsed = 0;
    child->complete = false;
    child->lastLoop = 0;
    child->stepsFired = 0;
  }
  seq.cursor = 0;
}

// Captures the start value and turns `end` from the value asked for into the one to interpolate
// towards. Returns false, with nothing read, when the target is gone.
bool TweenManager::Startup(TweenData& d) {
  if (TargetGone(d)) return false;
  switch (d.kind) {
    case TweenKind::Callback:
    case TweenKind::Sequence:
      return true;
    case TweenKind::Punch:
    case TweenKind::Shake:
      if (d.property == TweenProperty::LocalRotation)
        StoreQuat(d.start, d.transform->localRotation());
      else
        Store3(d.start, ReadVec3(d));
      return true;
    case TweenKind::Jump: {
      const Vec3 from = ReadVec3(d);
      Store3(d.start, from);
      if (d.relative) Store3(d.end, from + Load3(d.end));
      return true;
    }
    case TweenKind::Value:
      break;
  }
  if (IsVec3Property(d.property)) {
    const Vec3 from = ReadVec3(d);
    if (d.axis >= 0) {
      // A one-axis tween keeps its number in element 0, whichever axis it writes.
      d.start[0] = from[d.axis];
      if (d.relative) d.end[0] += d.start[0];
    } else {
      Store3(d.start, from);
      if (d.relative) Store3(d.end, from + Load3(d.end));
    }
    return true;
  }
  switch (d.property) {
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation:
      if (d.mode == TweenMode::Slerp) {
        const Quat from = ReadRotation(d);
        Quat to = LoadQuat(d.end);
        if (d.relative) to = from * to;
        // A quaternion and its negative are the same rotation, but a negative dot product would
        // send the interpolation along the longer arc.
        if (glm::dot(from, to) < 0.f) to = -to;  // the short way round
        StoreQuat(d.start, from);
        StoreQuat(d.end, to);
      } else {
        const Vec3 from = EulerFromQuat(ReadRotation(d));
        // In EulerFast mode, a start angle of 350 with a target of 10 is stored as 370, a turn of
        // 20 degrees. A relative target is added as given, so it may turn further than 180.
        Vec3 to = Load3(d.end);
        if (d.relative)
          to = from + to;
        else if (d.mode == TweenMode::EulerFast)
          for (int i = 0; i < 3; ++i) to[i] = from[i] + DeltaAngle(from[i], to[i]);
        Store3(d.start, from);
        Store3(d.end, to);
      }
      return true;
    case TweenProperty::Float:
      d.start[0] = d.getFloat ? d.getFloat() : 0.f;
      if (d.relative) d.end[0] += d.start[0];
      return true;
    case TweenProperty::Int:
      d.start[0] = d.getInt ? static_cast<float>(d.getInt()) : 0.f;
      if (d.relative) d.end[0] += d.start[0];
      return true;
    case TweenProperty::Color: {
      const Color from = d.getColor ? d.getColor() : Color();
      if (d.axis >= 0) {
        d.start[0] = from[d.axis];
        if (d.relative) d.end[0] += d.start[0];
      } else {
        for (int i = 0; i < 4; ++i) {
          d.start[i] = from[i];
          if (d.relative) d.end[i] += from[i];
        }
      }
      return true;
    }
    default:
      return true;
  }
}

// Works from the stored start and end, not from what it wrote last time, so it can be called with
// any progress in any order and small errors do not build up.
void TweenManager::Apply(TweenData& d, float progress, int loop) {
  if (TargetGone(d)) return;
  switch (d.kind) {
    case TweenKind::Callback:
    case TweenKind::Sequence:
      return;
    case TweenKind::Punch:
    case TweenKind::Shake: {
      const Vec3 offset = d.kind == TweenKind::Punch ? PunchOffset(d, progress) : ShakeOffset(d, progress);
      if (d.property == TweenProperty::LocalRotation) {
        const Quat from = LoadQuat(d.start);
        // A zero offset writes the stored rotation itself, so the end matches the start exactly
        // with no rounding from a multiplication.
        d.transform->SetLocalRotation(offset == Vec3(0.f) ? from : from * QuatFromEuler(offset));
      } else {
        WriteVec3(d, Load3(d.start) + offset);
      }
      return;
    }
    case TweenKind::Jump: {
      const Vec3 from = Load3(d.start);
      Vec3 p = from + (Load3(d.end) - from) * progress;
      // `progress` is already eased, so the hop follows the curve as well. With one jump and power
      // 2, progress 0.5 lifts the point 2 units above the straight line.
      p.y += d.elasticity * JumpArc(progress, d.jumps);
      WriteVec3(d, p);
      return;
    }
    case TweenKind::Value:
      break;
  }
  // From 0 to 10 under Incremental, progress 0.5 in loop 2 gives 10 * 2.5 = 25. Quaternion
  // targets, punches, shakes and jumps do not use this offset.
  const float steps = d.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
  auto value = [&](int i) { return d.start[i] + (d.end[i] - d.start[i]) * (progress + steps); };
  if (IsVec3Property(d.property)) {
    if (d.axis >= 0) {
      // Reads the current vector first, so that tweens on the other axes, or code moving them, are
      // not overwritten.
      Vec3 v = ReadVec3(d);
      v[d.axis] = value(0);
      WriteVec3(d, v);
    } else {
      WriteVec3(d, Vec3(value(0), value(1), value(2)));
    }
    return;
  }
  switch (d.property) {
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation:
      if (d.mode == TweenMode::Slerp)
        WriteRotation(d, progress == 1.f   ? LoadQuat(d.end)
                         : progress == 0.f ? LoadQuat(d.start)
                                           : glm::slerp(LoadQuat(d.start), LoadQuat(d.end), progress));
      else
        WriteRotation(d, QuatFromEuler(Vec3(value(0), value(1), value(2))));
      return;
    case TweenProperty::Float:
      if (d.setFloat) d.setFloat(value(0));
      return;
    case TweenProperty::Int:
      // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      if (d.setInt) d.setInt(static_cast<int>(std::lround(value(0))));
      return;
    case TweenProperty::Color: {
      if (!d.setColor) return;
      Color c;
      if (d.axis >= 0) {
        c = d.getColor ? d.getColor() : Color();
        c[d.axis] = value(0);
      } else {
        c = Color(value(0), value(1), value(2), value(3));
      }
      d.setColor(c);
      return;
    }
    default:
      return;
  }
}

void TweenManager::Finish(TweenData& d) {
  if (d.loops < 0) {
    // Endless: end the loop it is in.
    const double len = Length(d);
    const double t = std::max(0.0, d.elapsed - d.delay);
    // Ending an endless tween 2.3 s into loops of 1 s sets 3 loops, so it finishes the third.
    d.loops = len > 0 ? static_cast<int>(std::min(std::floor(t / len) + 1, double(INT_MAX / 2))) : 1;
  }
  d.elapsed = Span(d);
  Render(d, d.elapsed);
  // Adding the delay and subtracting it again can round to just under the end, leaving the render
  // unfinished; completion is then forced here.
  if (Valid(d) && !d.complete) {
    d.complete = true;
    if (d.onComplete) d.onComplete();
  }
}

void TweenManager::MarkDead(TweenData& d, bool callOnKill) {
  if (!d.alive) return;
  // Cleared before any callback, so a kill of this same tween from its own OnKill does nothing.
  d.alive = false;
  needsSweep_ = true;
  // A dead tween leaves its target's list at once: a target killed and tweened again many times
  // in one frame (the head-count label's punch, a soldier's weapon models) walks only live ones.
  Unlink(d);
  if (d.kind == TweenKind::Sequence) {
    for (const TweenChild& c : d.children) {
      // Children get their own OnKill, before the sequence's, unless their own target has been
      // destroyed.
      if (TweenData* child = Resolve(c.index, c.serial)) MarkDead(*child, callOnKill && !TargetGone(*child));
    }
  }
  if (callOnKill && d.onKill) d.onKill();
}

void TweenManager::KillTween(TweenData& d, bool complete) {
  if (!d.alive || d.nested) return;
  if (TargetGone(d)) {
    MarkDead(d, false);
    return;
  }
  if (complete) {
    if (d.finishing) return;  // Kill(true) from a callback of the completing render
    d.finishing = true;
    Finish(d);
    d.finishing = false;
  }
  // A callback during Finish may already have killed the tween.
  if (d.alive) MarkDead(d, !TargetGone(d));
}

void TweenManager::KillAll(bool complete) {
  // Fixed up front, so tweens started by the callbacks of a completing kill survive.
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenData& d = At(roots_[i]);
    if (!d.alive || d.nested) continue;
    if (complete)
      KillTween(d, true);
    else
      MarkDead(d, false);
  }
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  // The target's tweens are gathered first and killed in creation order (their serials), as they
  // were made; a kill's callbacks may start or kill tweens, so each is checked again when its turn
  // comes, and tweens started meanwhile are left alone.
  const size_t base = scratch_.size();
  // Copied out because kills unlink tweens from the very list being walked.
  ForEachOfTarget(target, [this](TweenData& d) { scratch_.push_back(d.index); });
  std::sort(scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end(),
            [this](uint32_t a, uint32_t b) { return At(a).serial < At(b).serial; });
  int killed = 0;
  for (size_t k = base; k < scratch_.size(); ++k) {
    TweenData& d = At(scratch_[k]);
    if (!d.alive || d.nested || !d.hasTarget || d.target.Raw() != target || !d.target.Get()) continue;
    KillTween(d, complete);
    ++killed;
  }
  // Drops just this call's entries; those below `base` belong to an outer call that is still
  // looping.
  scratch_.resize(base);
  return killed;
}

int TweenManager::KillTarget(const Transform& transform, bool complete) {
  return KillTarget(&transform.gameObject(), complete);
}

int TweenManager::KillById(TweenId id, bool complete) {
  // Unnamed tweens share the empty id, so without this test an empty id would kill all of them.
  if (id.empty()) return 0;
  int killed = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenData& d = At(roots_[i]);
    if (!d.alive || d.nested || !(d.id == id)) continue;
    KillTween(d, complete);
    ++killed;
  }
  return killed;
}

// Counts just the tweens that change state, so pausing twice returns 0 the second time.
int TweenManager::PauseTarget(const Object* target) {
  int n = 0;
  ForEachOfTarget(target, [&n](TweenData& d) {
    if (d.paused) return;
    d.paused = true;
    ++n;
  });
  return n;
}

int TweenManager::PlayTarget(const Object* target) {
  int n = 0;
  ForEachOfTarget(target, [&n](TweenData& d) {
    if (!d.paused) return;
    d.paused = false;
    ++n;
  });
  return n;
}

bool TweenManager::IsTweening(const Object* target) const {
  bool found = false;
  ForEachOfTarget(target, [&found](TweenData&) { found = true; });
  return found;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (uint32_t index : roots_) {
    const TweenData& d = At(index);
    // The list can still hold dead and nested entries before a sweep, so its size would count too
    // many.
    if (Valid(d) && !d.nested) ++n;
  }
  return n;
}

bool TweenManager::Place(TweenData& seq, TweenData& child, double time) {
  if (!seq.alive || seq.kind != TweenKind::Sequence) return false;
  if (seq.nested || seq.started || seq.elapsed > 0) {
    Log::Warning("Tweens: a sequence cannot change once it has started or was placed in another sequence");
    return false;
  }
  if (!child.alive || &child == &seq || child.nested || child.started || child.elapsed > 0) {
    Log::Warning("Tweens: only a fresh tween that is in no sequence can be placed in a sequence");
    return false;
  }
  // Written this way round so that NaN, which fails any comparison, becomes 0 along with negative
  // times.
  if (!(time >= 0)) time = 0;
  child.nested = true;
  child.parent = seq.index + 1;
  needsSweep_ = true;  // drops the child from the top-level list
  child.paused = false;
  const TweenChild entry{child.index, child.serial, time};
  // Inserts after entries with an equal start, so elements placed at the same time run in the
  // order they were added.
  auto it = std::upper_bound(seq.children.begin(), seq.children.end(), time,
                             [](double t, const TweenChild& c) { return t < c.start; });
  seq.children.insert(it, entry);
  seq.lastPlacedAt = time;
  // Placing a child with a span of 2 at 0.5 stretches a 1 s timeline to 2.5 s. The span is read
  // now, with the child's current delay and loops.
  seq.length = std::max(seq.length, time + Span(child));
  return true;
}

}  // namespace hc
