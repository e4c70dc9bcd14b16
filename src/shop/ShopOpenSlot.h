#pragma once
// The idle base's shop slot: standing on it fills a ring for `fillTime` seconds, then the shop
// opens (OnShopSlotFilled); leaving it closes the shop (OnShopSlotLeft). It takes part once the
// base's shop building is built (BuildingUpgraded with the shop's type and a level above 0). The
// idle base places it and listens to its notices.

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class Collider;
class UIImage;

class ShopOpenSlot : public Component {
 public:
  static inline Notification<> OnShopSlotFilled;
  static inline Notification<> OnShopSlotLeft;
  // The idle base's shop building type.
  static constexpr int kShopBuildingType = 1;

  Ref<Collider> inputCollider;
  Ref<GameObject> outlineImage;
  Ref<UIImage> fillImage;
  float fillTime = 2.f;
  float startTime = 0.f;
  bool isShopOpen = false;
  int bindedBuildingType = kShopBuildingType;

  // The idle buildings' upgrade notice.
  void BuildingUpgraded(int buildingType, int level);

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace hc
