#pragma once
// The payment zone paid with carried items: a counter "paid/price" and a fill bar over a marked
// patch; while the avatar stands inside, one item leaves its stack every `waiter` seconds. Each
// payment is stored at once together with the avatar's smaller stack, so a crash never loses an item
// or counts it twice.

#include "idle/LevelEndIdleSlot.h"
#include "platform/Math.h"

namespace hc {

class WorldLabel;

class LevelEndIdleMoneySlot : public LevelEndIdleSlot {
 public:
  static constexpr const char* bs = "/";

  Ref<GameObject> slotSpriteBase;  // the marking
  Ref<WorldLabel> progressionText;
  Ref<GameObject> fillImage;  // a bar scaled along x by paid / price
  Ref<GameObject> item;       // the reward shown once open
  std::string key;
  float waiter = 0.3f;
  double waitTime = 0.5;
  bool isSlotOpened = false;
  bool gaveMoney = false;
  Vec3 cachedSpriteBaseScale{1.f};
  float fillAmount = 0.f;
  bool playerInside = false;

  void SetNewSlot(int newCost, float delay, bool resetProgression, const std::string& key) override;
  void UpdateSlot() override;
  void OnPlayerStay() override;
  void OnPlayerEnter() override;
  void OnPlayerExit() override;
  void OpenSlot();
  std::string CounterText() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void WriteCounter();
  void SetFill(float amount);
  Routine OpeningAnimation();
};

}  // namespace hc
