#pragma once
// The rating prompt: a panel with five stars and a send button, offered once per installation
// ("Is_Rate_Us_Offered" = 1 once shown), from the level the remote settings name
// ("rate_us_offer_active", "rate_us_offer_level"). Sending reports the stars; four or five stars
// point the player to the game's store page. There is no store on this platform: the page's address
// is logged, nothing is opened. A prompt left unanswered goes away when the run starts.

#include <string>
#include <vector>

#include "core/PrefConstants.h"
#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"

namespace hc {

class UIButton;
class UIText;

class RateUs : public Component {
 public:
  static inline Ref<RateUs> Instance;
  static inline const std::string& RateUsOfferedString = PrefConstants::Is_Rate_Us_Offered;

  int rate = 0;
  Ref<GameObject> panel;
  Ref<UIButton> button;                // send
  Ref<UIButton> closeButton;           // "Not now"
  std::vector<Ref<UIButton>> buttons;  // the five stars
  Ref<UIText> thanksText;
  std::string storePage = "https://store.example/headcount";  // configuration

  // The main interface's gate: the remote offer is on and the level played has reached its level.
  static bool OfferDue();
  void OpenRateUs();
  void FillStar(int n);
  void ButtonClick();
  void CloseRateUs();

  bool isOpen() const;
  int storePagesOpened() const { return storePagesOpened_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int storePagesOpened_ = 0;
  std::vector<Notification<>::Token> tokens_;
  Notification<EventTypes, int>::Token startToken_ = 0;
};

}  // namespace hc
