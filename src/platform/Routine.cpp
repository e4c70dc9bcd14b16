#include "platform/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace hc {
namespace {

// Size-class free lists for coroutine frames: 64-byte classes up to 4 KiB. Frames are recycled,
// so a routine started in steady state reuses memory freed by an earlier one.
constexpr size_t kClass = 64;
constexpr size_t kClasses = 64;

struct FramePool {
  std::array<std::vector<void*>, kClasses> free;
  std::array<size_t, kClasses> made{};  // frames of each class ever made
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};

FramePool& framePool() {
  static FramePool pool;
  return pool;
}

RoutineScheduler* gCurrent = nullptr;
thread_local uint32_t tLastFrameBytes = 0;

void* MakeFrame(size_t c) {
  FramePool& pool = framePool();
  ++pool.made[c];
  // Room for every frame of the class to come back without the list growing then.
  if (pool.free[c].capacity() < pool.made[c]) pool.free[c].reserve(2 * pool.made[c]);
  return ::operator new(c* kClass);
}

}  // namespace

uint32_t Routine::LastFrameBytes() { return tLastFrameBytes; }

void* Routine::promise_type::operator new(std::size_t size) {
  const size_t c = (size + kClass - 1) / kClass;
  tLastFrameBytes = static_cast<uint32_t>(c * kClass);
  if (c >= kClasses) return ::operator new(size);
  auto& list = framePool().free[c];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  return MakeFrame(c);
}

void Routine::ReserveFrames(size_t frameBytes, size_t count) {
  const size_t c = (frameBytes + kClass - 1) / kClass;
  if (c == 0 || c >= kClasses) return;
  FramePool& pool = framePool();
  while (pool.free[c].size() < count) {
    void* p = MakeFrame(c);
    pool.free[c].push_back(p);
  }
}

void FrameReservation::Add(const Routine& sample, size_t count) {
  const size_t bytes = sample.frameBytes();
  if (bytes == 0 || count == 0) return;
  for (auto& [b, n] : wanted_)
    if (b == bytes) {
      n += count;
      return;
    }
  wanted_.emplace_back(bytes, count);
}

void FrameReservation::Add(const FrameReservation& other) {
  for (const auto& [bytes, count] : other.wanted_) {
    bool found = false;
    for (auto& [b, n] : wanted_)
      if (b == bytes) {
        n += count;
        found = true;
      }
    if (!found) wanted_.emplace_back(bytes, count);
  }
}

void FrameReservation::Commit() const {
  for (const auto& [bytes, count] : wanted_) Routine::ReserveFrames(bytes, count);
}

size_t FrameReservation::total() const {
  size_t n = 0;
  for (const auto& w : wanted_) n += w.second;
  return n;
}

size_t Routine::FreeFrames(size_t frameBytes) {
  const size_t c = (frameBytes + kClass - 1) / kClass;
  return c < kClasses ? framePool().free[c].size() : 0;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  const size_t c = (size + kClass - 1) / kClass;
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  framePool().free[c].push_back(p);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto cont = h.promise().continuation;
  if (cont) {
    if (auto* s = RoutineScheduler::Current()) s->SetLeaf(h.promise().slot, cont);
    return cont;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().slot = parent.promise().slot;
  handle_.promise().continuation = parent;
  if (auto* s = RoutineScheduler::Current()) s->SetLeaf(parent.promise().slot, handle_);
  return handle_;
}

bool RoutineHandle::IsRunning() const {
  auto* s = RoutineScheduler::Current();
  return s && s->IsRunning(*this);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto* s = RoutineScheduler::Current();
  if (realtime)
    s->SetWait(h.promise().slot, WaitKind::RealSeconds, s->time().unscaledTime() + seconds);
  else
    s->SetWait(h.promise().slot, WaitKind::Seconds, s->time().time() + seconds);
}

void WaitStep::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler::Current()->SetWait(h.promise().slot, kind, 0);
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
  entries_.emplace_back();  // slot 0 stays unused so an empty handle never matches
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  if (gCurrent == this) gCurrent = nullptr;
}

void RoutineScheduler::Reserve(size_t routines) {
  entries_.reserve(routines + 1);
  free_.reserve(routines);
  // Out-of-date timer records are swept once they pass twice the timed waits and 1,024.
  timers_.reserve(2 * routines + 1025);
  polled_.reserve(routines);
  // due_ and held_ are the frame pass's own: a routine may reserve while the pass walks due_, so
  // the pass sizes them itself before it fills them.
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { gCurrent = s; }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.root = routine.Release();
  e.root.promise().slot = slot;
  e.leaf = e.root;
  e.owner = owner;
  e.alive = true;
  e.stopRequested = false;
  SetKind(e, WaitKind::None);
  ++running_;
  if (owner) LinkToOwner(slot, *owner);
  const RoutineHandle handle(slot, e.generation);
  Resume(slot);
  return handle;
}

void RoutineScheduler::SetWait(uint32_t slot, WaitKind kind, double until, bool (*pred)(void*), void* ctx) {
  Entry& e = entries_[slot];
  SetKind(e, kind);
  e.until = until;
  e.pred = pred;
  e.ctx = ctx;
  e.since = kind == WaitKind::FixedStep ? time_.fixedStepCount() : time_.frameCount();
  if (kind == WaitKind::Seconds) {
    PushTimer({until, slot, e.waitSerial});
  } else if (kind != WaitKind::FixedStep && kind != WaitKind::None && !e.polled) {
    e.polled = true;
    polled_.push_back(slot);
  }
}

void RoutineScheduler::PushTimer(const Timer& t) {
  // Routines stopped before their time leave their records behind; once those are the larger
  // part, they go.
  if (timers_.size() >= 2 * static_cast<size_t>(timedWaiters_) + 1024) {
    std::erase_if(timers_, [this](const Timer& r) { return !TimerCurrent(r); });
    std::make_heap(timers_.begin(), timers_.end(), EndsLater);
  }
  timers_.push_back(t);
  std::push_heap(timers_.begin(), timers_.end(), EndsLater);
}

void RoutineScheduler::SetLeaf(uint32_t slot, std::coroutine_handle<> leaf) { entries_[slot].leaf = leaf; }

void RoutineScheduler::Resume(uint32_t slot) {
  Entry& e = entries_[slot];
  SetKind(e, WaitKind::None);
  e.resuming = true;
  std::coroutine_handle<> leaf = e.leaf;
  leaf.resume();
  Entry& after = entries_[slot];  // the vector may have grown while the routine ran
  after.resuming = false;
  if (after.root.done() || after.stopRequested) Free(slot);
}

void RoutineScheduler::Free(uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.alive) return;
  if (e.resuming) {  // stopped from inside its own step: finish once the step returns
    e.stopRequested = true;
    return;
  }
  e.alive = false;
  ++e.generation;
  if (e.generation == 0) e.generation = 1;
  Routine::Handle root = e.root;
  Component* owner = e.owner;
  e.root = {};
  e.leaf = {};
  e.owner = nullptr;
  SetKind(e, WaitKind::None);
  --running_;
  if (owner) UnlinkFromOwner(slot, *owner);
  free_.push_back(slot);
  root.destroy();  // destroys nested routine frames held by the root's awaits
}

bool RoutineScheduler::IsRunning(const RoutineHandle& h) const {
  if (!h.IsSet() || h.slot() >= entries_.size()) return false;
  const Entry& e = entries_[h.slot()];
  return e.alive && !e.stopRequested && e.generation == h.generation();
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
  if (IsRunning(h)) Free(h.slot());
}

void RoutineScheduler::StopAllOf(Component* owner) {
  // Last first; Free() takes the slot out of the owner's list.
  while (owner->routines_ != 0) {
    const uint32_t slot = entries_[owner->routines_].prevOfOwner;
    Entry& e = entries_[slot];
    if (e.resuming) {
      e.stopRequested = true;
      UnlinkLast(*owner);
      e.owner = nullptr;
      continue;
    }
    Free(slot);
  }
}

void RoutineScheduler::LinkToOwner(uint32_t slot, Component& owner) {
  Entry& e = entries_[slot];
  const uint32_t first = owner.routines_;
  if (first == 0) {
    owner.routines_ = slot;
    e.prevOfOwner = e.nextOfOwner = slot;
    return;
  }
  const uint32_t last = entries_[first].prevOfOwner;
  entries_[last].nextOfOwner = slot;
  e.prevOfOwner = last;
  e.nextOfOwner = first;
  entries_[first].prevOfOwner = slot;
}

void RoutineScheduler::UnlinkLast(Component& owner) {
  const uint32_t first = owner.routines_;
  const uint32_t last = entries_[first].prevOfOwner;
  if (last == first) {
    owner.routines_ = 0;
  } else {
    const uint32_t before = entries_[last].prevOfOwner;
    entries_[before].nextOfOwner = first;
    entries_[first].prevOfOwner = before;
  }
  entries_[last].prevOfOwner = entries_[last].nextOfOwner = 0;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t slot, Component& owner) {
  const uint32_t first = owner.routines_;
  if (first == 0) return;
  const uint32_t last = entries_[first].prevOfOwner;
  UnlinkLast(owner);
  if (slot == last) return;
  // The last one takes the leaving one's place.
  Entry& gone = entries_[slot];
  Entry& moved = entries_[last];
  if (gone.prevOfOwner == slot) {  // it was the only one left
    moved.prevOfOwner = moved.nextOfOwner = last;
  } else {
    moved.prevOfOwner = gone.prevOfOwner;
    moved.nextOfOwner = gone.nextOfOwner;
    entries_[gone.prevOfOwner].nextOfOwner = last;
    entries_[gone.nextOfOwner].prevOfOwner = last;
  }
  if (owner.routines_ == slot) owner.routines_ = last;
  gone.prevOfOwner = gone.nextOfOwner = 0;
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 1; i < entries_.size(); ++i)
    if (entries_[i].alive) Free(i);
}

bool RoutineScheduler::Ready(const Entry& e, bool fixedPass) const {
  if (!e.alive || e.resuming || e.stopRequested) return false;
  if (fixedPass) return e.kind == WaitKind::FixedStep && e.since < time_.fixedStepCount();
  if (e.since >= time_.frameCount()) return false;  // waits begun this frame resume next frame
  switch (e.kind) {
    case WaitKind::Seconds:
      return time_.time() >= e.until;
    case WaitKind::RealSeconds:
      return time_.unscaledTime() >= e.until;
    case WaitKind::Frame:
      return true;
    case WaitKind::Condition:
      return e.pred(e.ctx);
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFramePass() {
  // The routines that may resume are known before any does: a wait begun during the pass is not
  // over before the next frame, and one stopped by an earlier routine fails Ready below. They
  // resume in slot order, as a walk over every entry would have them.
  due_.clear();
  if (due_.capacity() < entries_.capacity()) due_.reserve(entries_.capacity());
  if (held_.capacity() < entries_.capacity()) held_.reserve(entries_.capacity());
  const double now = time_.time();
  const uint64_t frame = time_.frameCount();
  while (!timers_.empty() && timers_.front().until <= now) {
    std::pop_heap(timers_.begin(), timers_.end(), EndsLater);
    const Timer t = timers_.back();
    timers_.pop_back();
    if (!TimerCurrent(t)) continue;
    if (entries_[t.slot].since >= frame)
      held_.push_back(t);  // begun this frame: over from the next one
    else
      due_.push_back(t.slot);
  }
  for (const Timer& t : held_) PushTimer(t);
  held_.clear();
  size_t kept = 0;
  for (const uint32_t slot : polled_) {
    Entry& e = entries_[slot];
    const bool polls =
        e.alive && (e.kind == WaitKind::Frame || e.kind == WaitKind::Condition || e.kind == WaitKind::RealSeconds);
    if (!polls) {
      e.polled = false;
      continue;
    }
    polled_[kept++] = slot;
    due_.push_back(slot);
  }
  polled_.resize(kept);
  // A slot comes up once: a timed wait has one current record, and the list holds only other kinds.
  std::sort(due_.begin(), due_.end());
  // Each routine resumes in its own frame and works on its own objects: its entry is fetched eight
  // ahead, its frame and owner four ahead (a fight resumes some 1,500 routines a frame).
  const size_t n = due_.size();
  for (size_t k = 0; k < n; ++k) {
    if (k + 8 < n) __builtin_prefetch(&entries_[due_[k + 8]]);
    if (k + 4 < n) {
      const Entry& ahead = entries_[due_[k + 4]];
      if (ahead.leaf) __builtin_prefetch(ahead.leaf.address());
      if (ahead.owner) __builtin_prefetch(ahead.owner);
    }
    const uint32_t slot = due_[k];
    if (Ready(entries_[slot], false)) Resume(slot);
  }
}

void RoutineScheduler::ResumeFixedPass() {
  if (fixedWaiters_ == 0) return;  // most frames: nothing waits for a fixed step
  const size_t n = entries_.size();
  for (uint32_t i = 1; i < n; ++i)
    if (Ready(entries_[i], true)) Resume(i);
}

}  // namespace hc
