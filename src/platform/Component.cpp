#include "platform/Component.h"

#include "platform/Routine.h"
#include "platform/Scene.h"

namespace hc {

Component::~Component() = default;

void Component::PrefetchForUpdate() const {
  if (owner_) owner_->transform().PrefetchPose();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Here only the flag changes: no hook runs for a detached, removed or inactive component, or
  // while the scene is building.
  if (!owner_ || removed_ || !owner_->activeInHierarchy() || owner_->scene().buildDepth_ > 0) return;
  if (enabled)
    owner_->scene().Activate(*this);
  else if (enableHookRan_) {
    // Cleared before OnDisable, so code called from the hook already sees the pair closed.
    enableHookRan_ = false;
    owner_->scene().NoteStopped(*this);
    OnDisable();
  }
}

void Component::WakeUpdates() {
  if (!(hooksAbsent_ & kUpdateAsleep)) return;
  hooksAbsent_ &= static_cast<uint8_t>(~(kHookUpdate | kUpdateAsleep));
  // Still listed: the pass has not dropped it yet and calls it as before. Otherwise it joins again
  // if it runs (a component that has not started joins after its Start).
  if (owner_ && started_ && enableHookRan_ && !removed_) owner_->scene().NoteRunning(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  auto* s = RoutineScheduler::Current();
  if (!s || removed_ || !owner_ || !owner_->activeInHierarchy()) return {};
  return s->Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (auto* s = RoutineScheduler::Current()) s->Stop(handle);
}

void Component::StopAllRoutines() {
  if (auto* s = RoutineScheduler::Current()) s->StopAllOf(this);
}

}  // namespace hc
