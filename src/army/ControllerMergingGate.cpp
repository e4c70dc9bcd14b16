#include "army/ControllerMergingGate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "army/ArmyBody.h"
#include "army/ArmyLinks.h"
#include "army/CharacterParent.h"
#include "army/CrowdRules.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/WorldLabel.h"

namespace hc {

void ControllerMergingGate::Awake() {
  const ArmyRemote remote = ArmyLinks::Get().remote();
  mergeGateThreshold = remote.mergeGateThreshold;
  Scene& scene = gameObject().scene();
  if (!remote.isMergeGateActive) {
    removed_ = true;
    scene.Destroy(&gameObject());
    return;
  }
  // Type 1 keeps the half gates and any other value keeps the full ones; a gate of the other form
  // is destroyed.
  const bool keepHalf = remote.mergeGateType == 1;
  if (isFullGate == keepHalf) {
    removed_ = true;
    scene.Destroy(&gameObject());
  }
  if (mergeGateThreshold <= 0)
    Log::Warning("remote settings: boss_gate_conversion_rate is " + std::to_string(mergeGateThreshold) +
                 "; merge gates make no bosses");
  if (!counterText)
    if (GameObject* holder = counterTextObject.Get()) counterText = holder->GetComponentInChildren<WorldLabel>(true);
  ShowCounter(0);
}

void ControllerMergingGate::Start() {
  if (removed_ || mergeGateThreshold <= 0) return;
  CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd) return;
  const int bosses =
      CrowdRules::MergeBossCount(std::min(crowd->StartingCount(), CrowdRules::kMaxCrowd), mergeGateThreshold);
  if (bosses > 0) crowd->MakeSpareBosses(crowd->spareBossCount() + bosses);
}

void ControllerMergingGate::OnEnable() {
  // OnEnable relies on Awake having set removed_, so that a gate marked for destruction does not
  // subscribe to its button.
  if (removed_ || !isFullGate) return;
  if (GameObject* button = activateButton.Get()) {
    buttonEvent_ = ArmyLinks::Get().platformButtonEvent(*button);
    buttonOwner_ = button;
    if (buttonEvent_) buttonToken_ = buttonEvent_->Subscribe([this] { OpenGate(); });
  }
}

void ControllerMergingGate::OnDisable() {
  // The button's notification lives on the button: a button destroyed first (a child goes before
  // its gate) took its subscribers with it.
  if (buttonEvent_ && buttonOwner_) buttonEvent_->Unsubscribe(buttonToken_);
  buttonEvent_ = nullptr;
  buttonOwner_ = nullptr;
}

void ControllerMergingGate::OpenGate() {
  if (GameObject* gate = gateObject.Get())
    Tween::LocalMove(gate->transform(), Vec3(-2.5f, 1.01f, 0.f), 1.f).SetEase(Ease::Linear);
  ArmyBody::SetCollidersEnabled(gameObject(), true);
}

void ControllerMergingGate::ShowCounter(int counter) {
  if (WorldLabel* t = counterText.Get()) t->SetText(std::to_string(counter) + "/" + std::to_string(mergeGateThreshold));
}

void ControllerMergingGate::SetMerge(int counter) {
  ShowCounter(counter);
  const int bosses = CrowdRules::MergeBossCount(counter, mergeGateThreshold);
  if (bosses <= 0) return;
  CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd) return;
  // The soldiers give their lives for the bosses in the order they joined, while more than one
  // regular soldier is left. They are picked in one pass: a gate turning thousands of soldiers
  // into bosses would otherwise count and search the crowd once per soldier.
  const int rounds = bosses * mergeGateThreshold;
  int regulars = crowd->GetCharacterCount();
  std::vector<Ref<CharacterController>> victims = crowd->TakeWorkList();
  for (const Ref<CharacterController>& r : crowd->charList) {
    if (static_cast<int>(victims.size()) >= std::min(rounds, regulars - 1)) break;
    if (const CharacterController* c = r.Get(); c && !c->isBoss && !c->isDie) victims.push_back(r);
  }
  for (const Ref<CharacterController>& r : victims) {
    if (regulars <= 1) break;
    CharacterController* c = r.Get();
    if (!c || c->isBoss || c->isDie) continue;
    c->Die();
    if (c->isDie) --regulars;
  }
  crowd->GiveBackWorkList(std::move(victims));
  bossRoutine = StartRoutine(crowd->BossSpawner(bosses, true));
}

}  // namespace hc
