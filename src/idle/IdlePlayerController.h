#pragma once
// The avatar of the idle base: carries the stack, pays zones through its trigger relay, picks up
// medals from piles and loose items, and chops bush plots open. The single instance.
//
// Every change of the carried count is stored ("PlayerLeftMedalAmount"): a pick-up saves at once;
// a payment is saved by the zone together with its progress. Carried items of every kind come back
// as medals on the next visit.

#include <memory>

#include "idle/IdleCarrier.h"
#include "idle/IdleGameData.h"
#include "idle/StackController.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class BushAreaController;
class JoystickMovement;
class PlayerAnimationController;
class SlotCurrency;

class IdlePlayerController : public Component, public IdleCarrier {
 public:
  static inline Ref<IdlePlayerController> Instance;
  static constexpr const char* kMedalTemplate = "IdleMedal";
  static constexpr int kChopReward = 5;  // medals a chopped plot gives

  IdleGameData idleGameData;
  Ref<PlayerAnimationController> animationController;
  Ref<GameObject> currencyContainer;  // the stack's base on the avatar's back
  Ref<GameObject> axe;
  Ref<GameObject> progressBar;      // the bar's root, shown while chopping
  Ref<GameObject> progressBarFill;  // scaled along x by the fill
  Ref<JoystickMovement> joystick;
  float timer = 0.1f;
  double waitTime = 0.5;
  float progressFill = 0.f;
  bool chopping = false;

  StackController& stackController() { return *stack_; }
  bool AddToStack(SlotCurrency& item, bool isGenerated);
  SlotCurrency* GetFromStack(int currencyType, const Vec3& endValue);
  void ClearBushArea(BushAreaController& bushArea, GameObject& trigger);
  void SetLeftMedalAmount(int amount);
  // A fresh medal at the avatar's feet, its pick-up trigger on.
  SlotCurrency* SpawnMedal(const Vec3& at);

  // What the base's buildings ask of the stack (generators hand items over, converters take them).
  bool IsFull() const override { return stack_->itemAmount >= stack_->stackUpLimit; }
  bool GiveGenerated(int kind) override;
  bool TakeItem(int kind) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

 private:
  Routine Chop(Ref<BushAreaController> area, Vec3 triggerPos);
  Routine ChopReward();
  void SetBarFill(float v);
  std::unique_ptr<StackController> stack_;
};

}  // namespace hc
