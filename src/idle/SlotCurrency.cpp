/*
 * Animates a currency item onto a carrier's back or into a zone, where it is destroyed on arrival.
 * Collect only asks the player to take the item; the stack then calls GetToStack, and later
 * MoveToSlot.
 */
#include "idle/SlotCurrency.h"

#include "core/SessionHooks.h"
#include "idle/IdlePlayerController.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace hc {

void SlotCurrency::GetToStack(Transform& container, const Vec3& jumpPos) {
  // A carried item must neither fire its trigger nor be moved by physics, which would work against
  // the tween.
  if (Collider* c = col.Get()) c->SetEnabled(false);
  if (Rigidbody* r = rb.Get()) r->SetKinematic(true);
  transform().SetParent(&container, true);
  transform().SetLocalRotation(Quat(1, 0, 0, 0));
  // Tweens still running are dropped first, so that two of them don't drive the same transform.
  Tween::Kill(transform());
  Tween::LocalJump(transform(), jumpPos, 1.f, 1, 0.2f);
  Tween::Scale(transform(), transform().localScale() * 0.75f, 0.2f);
  SessionSignals::OnVibrate.Raise(VibrateTypes::Light);
}

void SlotCurrency::MoveToSlot(const Vec3& endMoveTarget) {
  flying_ = true;
  transform().SetParent(nullptr, true);
  Tween::Kill(transform());
  Ref<SlotCurrency> self(this);
  Tween::Move(transform(), endMoveTarget, 0.3f).SetEase(Ease::InOutBack).OnComplete([self] {
    if (SlotCurrency* s = self.Get()) s->OnCompleteMoveToSlot();
  });
  // The factor applies to the current scale: after a finished pick-up at 0.75, the item ends at
  // 0.675 of its first size.
  Tween::Scale(transform(), transform().localScale() * 0.9f, 0.3f);
  SessionSignals::OnVibrate.Raise(VibrateTypes::Soft);
}

// Also called directly by the stack, to dispose of a generated item that finds no room.
void SlotCurrency::OnCompleteMoveToSlot() {
  Reset();
  gameObject().SetActive(false);
  // Paid items are never reused.
  gameObject().scene().Destroy(&gameObject());
}

void SlotCurrency::Reset() {
  if (Rigidbody* r = rb.Get()) {
    r->SetKinematic(true);
    r->SetVelocity(Vec3(0.f));
    r->SetAngularVelocity(Vec3(0.f));
  }
  if (Collider* c = col.Get()) c->SetEnabled(false);
}

void SlotCurrency::Collect() {
  if (IdlePlayerController* p = IdlePlayerController::Instance.Get()) p->AddToStack(*this, false);
}

}  // namespace hc
