/*
 * Carries the ball and its trigger between a level record and the scene, and wakes the ball when
 * activated. Both references are optional: each step uses the one that is there and leaves out the
 * other.
 */
#include "obstacles/MetalBallSystem.h"

#include <cmath>

#include "obstacles/MetalBall.h"
#include "obstacles/SystemRecords.h"

namespace hc {

void MetalBallSystem::Awake() {
  if (!metalBall) LogSystemProblem(gameObject(), "the metal ball system has no ball; nothing rolls");
  if (!triggerTransform)
    LogSystemProblem(gameObject(), "the metal ball system has no trigger; the ball is never released");
}

void MetalBallSystem::Activate() {
  MetalBall* ball = metalBall.Get();
  if (!ball) return;
  // Set after the null check, so isReleased() stays false for a system without a ball.
  released_ = true;
  ball->gameObject().SetActive(true);
}

void MetalBallSystem::SaveData(LevelItemData& data) {
  MetalBallData d;
  if (const GameObject* trigger = triggerTransform.Get()) {
    const GameSystemData t(trigger->transform());
    d.triggerPos = t.triggerPos;
    d.triggerRot = t.triggerRot;
    d.triggerScale = t.triggerScale;
  }
  if (const MetalBall* ball = metalBall.Get()) {
    const Transform& b = ball->transform();
    d.metalBallPos = b.position();
    d.metalBallRot = b.rotation();
    d.metalBallScale = b.localScale();
    d.ballSpeed = ball->ballSpeed;
    d.rotateSpeed = ball->rotateSpeed;
  }
  // Stored even when a reference is missing; that part then keeps MetalBallData's defaults.
  data.metalBallData = d;
}

void MetalBallSystem::LoadData(const LevelItemData& data) {
  if (!data.metalBallData) return;
  const MetalBallData& d = *data.metalBallData;
  if (GameObject* trigger = triggerTransform.Get())
    PlaceTransform(trigger->transform(), d.triggerPos, d.triggerRot, d.triggerScale);
  MetalBall* ball = metalBall.Get();
  if (!ball) return;
  PlaceTransform(ball->transform(), d.metalBallPos, d.metalBallRot, d.metalBallScale);
  float speed = d.ballSpeed;
  // NaN needs the isfinite test: NaN <= 0 is false, so the second test alone would let it through.
  if (!std::isfinite(speed) || speed <= 0.f) {
    LogSystemProblem(gameObject(), "ballSpeed " + ShortestNumberText(d.ballSpeed) + " does not roll; the ball keeps " +
                                       ShortestNumberText(ball->ballSpeed));
    speed = ball->ballSpeed;
  }
  // Zero and negative spins are kept, since spin turns the mesh and not the path.
  const float spin = std::isfinite(d.rotateSpeed) ? d.rotateSpeed : ball->rotateSpeed;
  ball->SetMetalBall(speed, spin);
}

}  // namespace hc
