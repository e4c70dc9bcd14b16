/*
 * Times how long the player stands in the slot's trigger and raises the shop's notices. Entering
 * restarts the time, each stay step adds to it until fillTime is reached, and leaving clears
 * isShopOpen so the next visit can fill again.
 */
#include "shop/ShopOpenSlot.h"

#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/UIImage.h"

namespace hc {

void ShopOpenSlot::BuildingUpgraded(int buildingType, int level) {
  if (buildingType != bindedBuildingType) return;
  if (Collider* c = inputCollider.Get()) c->SetEnabled(level > 0);
  if (GameObject* o = outlineImage.Get()) o->SetActive(level > 0);
}

void ShopOpenSlot::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(StringConstants::Player)) startTime = 0.f;
}

void ShopOpenSlot::OnTriggerStay(Collider& other) {
  // isShopOpen keeps the filled notice to one per visit.
  if (isShopOpen || !other.gameObject().CompareTag(StringConstants::Player)) return;
  startTime += Engine::Get().time().deltaTime();
  if (UIImage* fill = fillImage.Get()) fill->SetFillAmount(startTime / fillTime);
  if (startTime >= fillTime) {
    if (UIImage* fill = fillImage.Get()) fill->SetFillAmount(1.f);
    OnShopSlotFilled.Raise();
    isShopOpen = true;
  }
}

void ShopOpenSlot::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(StringConstants::Player)) return;
  // Raised even when the ring never filled, so listeners must accept a leave without an opening
  // before it.
  OnShopSlotLeft.Raise();
  isShopOpen = false;
  if (UIImage* fill = fillImage.Get())
    Tween::Float([fill] { return fill->fillAmount; }, [fill](float v) { fill->SetFillAmount(v); }, 0.f, 0.3f, fill);
}

}  // namespace hc
