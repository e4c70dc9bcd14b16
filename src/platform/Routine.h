#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits waits:
//
//   Routine Soldier::Fire() {
//     while (isFiring) { Shoot(); co_await Wait(fireInterval); }
//   }
//   fireRoutine = StartRoutine(Fire());
//
// Rules (docs/engine.md): a routine runs at once up to its first wait; Wait(t) counts scaled game
// time and resumes in the first frame whose time has reached the end (t <= 0 resumes next frame);
// WaitRealtime counts unscaled time; NextFrame and NextFixedStep resume in the next frame's routine
// pass or the next physics step; WaitUntil / WaitWhile test their condition once per frame from the
// next frame on. A routine is stopped by its owner, and ends when its owner's object is deactivated
// or destroyed. co_await on another Routine runs it to its end as a nested step.
// Coroutine frames come from a size-class free list, so starting routines in steady state does not
// touch the heap.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hc {

class Component;
class Time;
class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    uint32_t slot = 0;                       // scheduler entry this coroutine runs in
    uint32_t frameBytes = LastFrameBytes();  // the frame was allocated just before the promise is made
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(handle_); }
  // The bytes of this routine's frame (its size class), 0 for an empty routine.
  size_t frameBytes() const { return handle_ ? handle_.promise().frameBytes : 0; }

  // Makes frames ahead: afterwards at least `count` frames of `frameBytes` wait free, and returning
  // every frame of that size made so far never grows the free list. A pool keeper calls it behind
  // the loading screen with the frame size of the routine its objects start (frameBytes() of a
  // routine made and dropped unstarted), so that the fight's peak starts them from free frames.
  static void ReserveFrames(size_t frameBytes, size_t count);
  // Free frames of `frameBytes` waiting to be reused.
  static size_t FreeFrames(size_t frameBytes);
  // The bytes of the frame allocated last on this thread.
  static uint32_t LastFrameBytes();
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A reference to a started routine. It stays "set" after the routine ends or is stopped, until it
// is cleared, matching how the game keeps handles to know whether it ever started a routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  bool IsSet() const { return generation_ != 0; }
  explicit operator bool() const { return IsSet(); }
  bool IsRunning() const;
  void Clear() { slot_ = generation_ = 0; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Frames made ahead for routines that objects will start later: count how many of each routine
// may run at once, then make them. Frames of one size class add up, whichever routine they are for.
//
//   FrameReservation r;
//   r.Add(bullet.PoolRoutine(0.f), bullets);   // made, never started, dropped again
//   r.Commit();
//
// Commit tops up to the counts, it does not add them again: a keeper that reserves in several
// steps keeps one reservation for its scene and commits the sum.
class FrameReservation {
 public:
  void Add(const Routine& sample, size_t count);
  // Adds what `other` counted.
  void Add(const FrameReservation& other);
  // Makes frames until what was counted waits free (frames already free count).
  void Commit() const;
  // Frames counted so far, of every size.
  size_t total() const;

 private:
  std::vector<std::pair<size_t, size_t>> wanted_;  // frame bytes, count
};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frame, FixedStep, Condition };

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The scheduler of the running engine (set while an Engine exists).
  static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* s);

  // Starts a routine (owner may be null for engine-owned routines) and runs it to its first wait.
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(Component* owner);
  bool IsRunning(const RoutineHandle& handle) const;

  // The frame's routine pass and the physics step's pass (docs/engine.md).
  void ResumeFramePass();
  void ResumeFixedPass();
  size_t runningCount() const { return running_; }
  // Room for `routines` running at once, taken now, so that starting and ending them does not grow
  // the scheduler's lists (which never shrink).
  void Reserve(size_t routines);
  // Timer records held, current or out of date (bounded by a few times the timed waits).
  size_t timerRecordCount() const { return timers_.size(); }
  void StopAll();

  // Used by the awaiters.
  void SetWait(uint32_t slot, WaitKind kind, double until, bool (*pred)(void*) = nullptr, void* ctx = nullptr);
  void SetLeaf(uint32_t slot, std::coroutine_handle<> leaf);
  const Time& time() const { return time_; }

 private:
  struct Entry {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    uint32_t generation = 1;
    bool alive = false;
    bool resuming = false;
    bool stopRequested = false;
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t since = 0;  // frame (or fixed step) in which the wait began
    bool (*pred)(void*) = nullptr;
    void* ctx = nullptr;
    // Neighbours in the owner's ring of running routines (slots; the first's previous is the last).
    uint32_t prevOfOwner = 0;
    uint32_t nextOfOwner = 0;
    uint32_t waitSerial = 0;  // counts the changes of its wait (tells a timer record that is out of date)
    bool polled = false;      // listed in polled_
  };
  // A timed wait's end, kept in a heap so the routine pass looks only at routines whose time has
  // come; a record whose routine has since waited again, ended or left its slot is dropped.
  struct Timer {
    double until;
    uint32_t slot;
    uint32_t serial;
  };
  // The owner's routines behave as a list appended at the end, from which a routine leaves by
  // having the last one take its place (the order StopAllOf stops them in and the order slots are
  // freed in follow from that).
  void LinkToOwner(uint32_t slot, Component& owner);
  void UnlinkLast(Component& owner);
  void UnlinkFromOwner(uint32_t slot, Component& owner);
  void Resume(uint32_t slot);
  void Free(uint32_t slot);
  bool Ready(const Entry& e, bool fixedPass) const;
  // Every change of a wait goes through here, so the passes know who waits for what.
  void SetKind(Entry& e, WaitKind kind) {
    fixedWaiters_ += static_cast<int>(kind == WaitKind::FixedStep) - static_cast<int>(e.kind == WaitKind::FixedStep);
    timedWaiters_ +=
        static_cast<ptrdiff_t>(kind == WaitKind::Seconds) - static_cast<ptrdiff_t>(e.kind == WaitKind::Seconds);
    e.kind = kind;
    ++e.waitSerial;
  }
  static bool EndsLater(const Timer& a, const Timer& b) { return a.until > b.until; }
  void PushTimer(const Timer& t);
  bool TimerCurrent(const Timer& t) const {
    const Entry& e = entries_[t.slot];
    return e.alive && e.kind == WaitKind::Seconds && e.waitSerial == t.serial;
  }

  const Time& time_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  size_t running_ = 0;
  int fixedWaiters_ = 0;        // entries waiting for the next fixed step
  ptrdiff_t timedWaiters_ = 0;  // entries waiting scaled seconds
  // Game-time waits: a min-heap by end time. The frame's other waits (next frame, conditions,
  // real time) are few and listed for the pass to test. due_ and held_ are the pass's own lists.
  std::vector<Timer> timers_;
  std::vector<uint32_t> polled_;
  std::vector<uint32_t> due_;
  std::vector<Timer> held_;
};

// ---- Awaitables -------------------------------------------------------------------------------

struct WaitSeconds {
  float seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Waits scaled game seconds.
inline WaitSeconds Wait(float seconds) { return {seconds, false}; }
// Waits real (unscaled) seconds.
inline WaitSeconds WaitRealtime(float seconds) { return {seconds, true}; }

struct WaitStep {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline WaitStep NextFrame() { return {WaitKind::Frame}; }
inline WaitStep NextFixedStep() { return {WaitKind::FixedStep}; }

template <typename F>
struct WaitCondition {
  F pred;
  bool expected;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineScheduler::Current()->SetWait(h.promise().slot, WaitKind::Condition, 0, &Test, this);
  }
  void await_resume() const noexcept {}
  static bool Test(void* self) {
    auto* w = static_cast<WaitCondition*>(self);
    return static_cast<bool>(w->pred()) == w->expected;
  }
};
// Waits until pred() is true (tested once per frame from the next frame on).
template <typename F>
WaitCondition<F> WaitUntil(F pred) {
  return {std::move(pred), true};
}
template <typename F>
WaitCondition<F> WaitWhile(F pred) {
  return {std::move(pred), false};
}

}  // namespace hc
