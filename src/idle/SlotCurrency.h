#pragma once
// One currency item of the idle base: lying free (its trigger on, tagged "LevelEndSlotCurrency"),
// carried on the avatar's back, or flying into a zone, after which it is gone.

#include "idle/ICollectable.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace hc {

class Collider;
class Rigidbody;
class Transform;

class SlotCurrency : public Component, public ICollectable {
 public:
  int currencyType = 0;
  // Lying loose and counted in the stored loose medals ("IdleLooseMedals").
  bool storedLoose = false;
  Ref<Rigidbody> rb;
  Ref<Collider> col;

  void GetToStack(Transform& container, const Vec3& jumpPos);
  void MoveToSlot(const Vec3& endMoveTarget);
  void OnCompleteMoveToSlot();
  void Reset();
  void Collect() override;
  bool flying() const { return flying_; }

 private:
  bool flying_ = false;
};

}  // namespace hc
