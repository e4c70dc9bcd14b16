/*
 * Moves the demo crowd down the road each frame and switches the figures' poses through animator
 * flags. Steer only adds to a sideways debt, which Update pays off gradually. Within Update the
 * position comes first, then the enemies and labels that depend on it. A run summary provider
 * exposes the results from Start until OnDestroy.
 */
#include "app/lib/DemoCrowdController.h"

#include <algorithm>
#include <cstdio>

#include "app/lib/RunSummary.h"
#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/WorldLabel.h"
#include "platform/ui/UIText.h"

namespace hc::app {

void DemoCrowdController::Start() {
  SetRunning(isRunning);
  // The Ref lets a report asked for after the crowd is gone fall through without touching it.
  RunSummary::SetProvider("demo", [self = Ref<DemoCrowdController>(this)](RunReport& r) {
    if (!self) return;
    r.levelId = "Demo";
    r.headCount = self->headCount();
    r.enemiesKilled = self->enemiesKilled();
    r.extra["distance"] = self->transform().position().z;
  });
}

void DemoCrowdController::OnDestroy() { RunSummary::RemoveProvider("demo"); }

void DemoCrowdController::Steer(float screenFraction) {
  if (!isRunning) return;
  sideways_ += screenFraction * roadHalfWidth * 3.f;
}

void DemoCrowdController::SetRunning(bool running) {
  isRunning = running;
  for (auto& a : soldiers)
    if (a) {
      a->SetBool("isRun", running);
      a->SetBool("isIdle", !running);
    }
}

void DemoCrowdController::ResetEnemies() {
  for (auto& e : enemies)
    if (e) {
      e->SetBool("isDie", false);
      e->Play("Idle");
    }
}

void DemoCrowdController::Update() {
  const float dt = Engine::Get().time().deltaTime();
  Vec3 p = transform().position();
  if (isRunning) p.z += speed * dt;
  // Sideways moves ease in so a flick glides rather than jumps.
  const float step = sideways_ * std::min(1.f, dt * 10.f);
  // The debt shrinks even when the clamp cuts the move short, so a long drag against the edge
  // wears off. At dt 0.02 a fifth is paid per frame.
  sideways_ -= step;
  p.x = std::clamp(p.x + step, -roadHalfWidth * 0.3f, roadHalfWidth * 0.3f);
  if (p.z > roadEnd) {
    p.z = roadStart;
    ResetEnemies();
  }
  transform().SetPosition(p);

  // Enemies the crowd reaches fall.
  for (auto& e : enemies) {
    // The flag also marks an enemy as counted, so each adds one kill per lap; killed_ keeps its
    // total across laps.
    if (!e || e->GetBool("isDie")) continue;
    const Vec3 ep = e->transform().position();
    if (ep.z - p.z < 4.f && ep.z > p.z - 2.f) {
      e->SetBool("isDie", true);
      ++killed_;
    }
  }
  if (headCountLabel) headCountLabel->text = std::to_string(headCount());
  if (distanceText) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(p.z));
    distanceText->text = buf;
  }
}

}  // namespace hc::app
