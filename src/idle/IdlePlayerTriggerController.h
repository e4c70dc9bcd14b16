#pragma once
// The avatar's trigger relay: payment zones ("LevelEndAreaSlot") get the avatar's enter, stay and
// exit; loose items ("LevelEndSlotCurrency") are collected while touched.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Collider;
class LevelEndIdleSlot;

class IdlePlayerTriggerController : public Component {
 public:
  static constexpr const char* areaSlotString = "LevelEndAreaSlot";
  static constexpr const char* collectSlotString = "LevelEndCollectSlot";
  static constexpr const char* slotCurrencyString = "LevelEndSlotCurrency";

  Ref<Collider> lastCol;
  Ref<LevelEndIdleSlot> lastSlot;

 protected:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  LevelEndIdleSlot* SlotOf(Collider& other);
};

}  // namespace hc
