/*
 * Shows the crossing that a MedalTransition times: SetBridgeMovement installs the callbacks and
 * starts it, Update advances it each frame and copies its positions onto the visible stickmen, and
 * Finish gives the camera and joystick back. The callbacks create and remove stickmen and release
 * the medals held back on the pile. An early disable goes through Finish as well, so neither the
 * avatar nor the pile is left in its crossing state.
 */
#include "idle/ControllerMedalTransition.h"

#include <algorithm>

#include "core/GameMeshes.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleCameraController.h"
#include "idle/IdleRemotes.h"
#include "idle/JoystickMovement.h"
#include "idle/MedalPile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace hc {
namespace {

const Color kStickman = Color::FromBytes(40, 110, 230);

// A burst of coins where a stickman met the trigger, gone after two seconds.
void Burst(Scene& scene, Transform* parent, const Vec3& at) {
  GameObject* fx = scene.CreateObject("MedalBurst", parent);
  fx->transform().SetPosition(at + Vec3(0.f, 2.f, 0.f));
  auto* effect = fx->AddComponent<ParticleEffect>(EffectNames::kCoins, 1.2f, false);
  effect->size = 2.5f;
  effect->count = 14;
  scene.Destroy(fx, 2.f);
}

}  // namespace

void ControllerMedalTransition::Awake() { Instance = this; }

void ControllerMedalTransition::OnDestroy() {
  // Clears the instance only while it still points here, so another controller that has registered
  // since keeps its place.
  if (Instance.Get() == this) Instance = nullptr;
}

void ControllerMedalTransition::SetBridgeMovement(int cap, int survivors, int earnedMedal) {
  if (crossing.Running()) return;  // one crossing per entry
  // Back in after a lost level: nobody crosses and nothing lands, the camera stays with the avatar.
  if (MedalTransition::CrossingCount(cap, survivors) == 0 && earnedMedal <= 0) return;
  // Removes stickmen left from before and releases medals still held back, so the new hold starts
  // from zero.
  Clear();
  if (IdleAreaController* area = IdleAreaController::Instance.Get()) {
    // Starts a fresh record for this entry; the callbacks below fill in how many crossed, burst
    // and landed.
    area->lastCrossing = IdleAreaController::Crossing{};
    area->lastCrossing.survivors = std::max(survivors, 0);
    area->lastCrossing.medals = std::max(earnedMedal, 0);
    ++area->crossings;
  }
  if (GameObject* anchor = idleCharacterSpawnPoint.Get()) {
    crossing.spawnPoint = anchor->transform().localPosition();
    anchor->transform().SetLocalPosition(crossing.spawnPoint);
  }
  // The pile already contains these medals, so it is told how many to hide and redrawn at once.
  heldBack_ = std::max(earnedMedal, 0);
  if (MedalPile* p = pile.Get()) {
    p->heldBack = heldBack_;
    p->Redraw();
  }
  // The callbacks keep a Ref instead of a bare pointer, so each one can tell that the controller
  // is gone and do nothing.
  Ref<ControllerMedalTransition> self(this);
  crossing.onStickmanSpawned = [self](int, const Vec3& at) {
    ControllerMedalTransition* c = self.Get();
    if (!c) return;
    Scene& scene = c->gameObject().scene();
    GameObject* man = scene.CreateObject("CrossingStickman", &c->transform());
    man->transform().SetLocalPosition(at);
    auto* anim = man->AddComponent<Animator>();
    anim->SetBool("isRun", true);
    man->AddComponent<MeshRenderer>(GameMeshes::kStickFigure, Material::Get("IdleCrossingStickman", kStickman))
        ->SetMeshScale(Vec3(3.f));
    // The order of creation matters: Update pairs this list with crossing.stickmen by index.
    c->stickmen_.push_back(Ref<GameObject>(man));
    if (IdleAreaController* area = IdleAreaController::Instance.Get()) ++area->lastCrossing.crossed;
  };
  crossing.onBurst = [self](int index, const Vec3&) {
    ControllerMedalTransition* c = self.Get();
    if (!c || index < 0 || index >= static_cast<int>(c->stickmen_.size())) return;
    const auto it = c->stickmen_.begin() + index;
    if (GameObject* man = it->Get()) {
      Burst(c->gameObject().scene(), &c->transform(), man->transform().position());
      c->gameObject().scene().Destroy(man);
    }
    // Erasing moves the later stickmen down by one, so after index 0 of three bursts, the former 1
    // and 2 become 0 and 1. The entry goes even if its object is already gone, to keep the indices
    // in step.
    c->stickmen_.erase(it);
    if (IdleAreaController* area = IdleAreaController::Instance.Get()) ++area->lastCrossing.burst;
  };
  crossing.onMedalsPlaced = [self](const std::array<int, 3>& added) {
    ControllerMedalTransition* c = self.Get();
    if (!c) return;
    const int landed = added[0] + added[1] + added[2];
    if (IdleAreaController* area = IdleAreaController::Instance.Get()) area->lastCrossing.medalsLanded = landed;
    // Zeroed here so that the later Clear has nothing left to release.
    c->heldBack_ = 0;
    if (MedalPile* p = c->pile.Get()) {
      p->heldBack = 0;
      p->Redraw();
      if (landed > 0) {
        // An earlier punch may have left the pile at an in-between size; back at scale 1, the new
        // punch starts from the right one.
        Tween::Kill(p->transform());
        p->transform().SetLocalScale(Vec3(1.f));
        Tween::PunchScale(p->transform(), Vec3(0.25f, 0.4f, 0.25f), 0.5f, 6, 1.f);
        Burst(c->gameObject().scene(), &c->transform(), p->transform().position());
      }
    }
  };
  // Begins only once all three callbacks are in place, so no event can be missed.
  crossing.Begin(cap, survivors, earnedMedal);
  // The camera runs with the group; the avatar waits for it to come back.
  if (IdleCameraController* cam = camera.Get()) {
    // Remembered before Follow changes the target, because Finish needs it to send the camera
    // back.
    avatarTarget_ = cam->characterT;
    cam->Follow(idleCharacterSpawnPoint.Get(), kCrossingZoom);
  }
  // Locks only a joystick that was on, and notes it in locked_, so Finish never switches on one
  // that something else had turned off.
  if (JoystickMovement* j = joystick.Get(); j && j->isMoving) {
    j->SetJoystickMovement(false);
    locked_ = true;
  }
}

void ControllerMedalTransition::Update() {
  if (!crossing.Running()) return;
  // Spawns and bursts can happen inside this call, so positions are copied afterwards, when both
  // lists are up to date.
  crossing.Advance(Engine::Get().time().deltaTime());
  // Only z changes; the camera follows this anchor and so keeps pace with the group.
  if (GameObject* anchor = idleCharacterSpawnPoint.Get()) {
    const Vec3 p = anchor->transform().localPosition();
    anchor->transform().SetLocalPosition(Vec3(p.x, p.y, crossing.GroupZ()));
  }
  for (size_t i = 0; i < stickmen_.size() && i < crossing.stickmen.size(); ++i)
    if (GameObject* man = stickmen_[i].Get()) man->transform().SetLocalPosition(crossing.stickmen[i]);
  // Running was true at the top, so this is the frame in which the crossing ended and Finish runs
  // once.
  if (!crossing.Running()) Finish();
}

void ControllerMedalTransition::Finish() {
  Clear();
  // Used when the area or its remotes are not available.
  float zoom = 60.f;
  if (IdleAreaController* area = IdleAreaController::Instance.Get())
    if (const IdleRemotes* r = area->idleRemotes.Get()) zoom = r->cameraOrthoSize;
  if (IdleCameraController* cam = camera.Get()) cam->Follow(avatarTarget_.Get(), zoom);
  if (JoystickMovement* j = joystick.Get(); j && locked_) j->SetJoystickMovement(true);
  locked_ = false;
}

void ControllerMedalTransition::OnDisable() {
  // Left in the middle (play pressed during the crossing): the medals are on the pile already.
  if (crossing.Running()) {
    // Cancelled before Finish, so the timeline is stopped by the time its stickmen are destroyed.
    crossing.Cancel();
    Finish();
  }
}

void ControllerMedalTransition::Clear() {
  for (auto& m : stickmen_)
    if (GameObject* g = m.Get()) g->scene().Destroy(g);
  stickmen_.clear();
  // Still above zero only if the medals had not landed; the pile then shows them without the punch
  // or the burst.
  if (heldBack_ > 0)
    if (MedalPile* p = pile.Get()) {
      p->heldBack = 0;
      p->Redraw();
    }
  heldBack_ = 0;
}

}  // namespace hc
