/*
 * Drives the rating prompt from offer to answer. OfferDue decides whether to ask and OpenRateUs
 * shows the panel with no stars lit. A star's click runs FillStar, which sets `rate` and thereby
 * enables the send button; ButtonClick then reports that rate and closes the panel. The button
 * subscriptions share one token list, so OnEnable and OnDisable have to go through the buttons in
 * the same order.
 */
#include "services/RateUs.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LaunchOptions.h"
#include "core/ManagerLocator.h"
#include "core/RemoteConfigManager.h"
#include "core/SessionHooks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace hc {
namespace {
const Color kStarOn = Color::FromBytes(255, 196, 40);
const Color kStarOff = Color::FromBytes(90, 96, 112);
}  // namespace

void RateUs::Awake() {
  Instance = this;
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

void RateUs::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RateUs::OnEnable() {
  // The index is captured by value, so the button at index 0 gives one star and the one at index 4
  // gives five.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (UIButton* b = buttons[i].Get())
      tokens_.push_back(b->onClick.Subscribe([this, i] { FillStar(static_cast<int>(i) + 1); }));
  if (UIButton* b = button.Get()) tokens_.push_back(b->onClick.Subscribe([this] { ButtonClick(); }));
  if (UIButton* b = closeButton.Get()) tokens_.push_back(b->onClick.Subscribe([this] { CloseRateUs(); }));
  startToken_ = SessionSignals::OnGameStateEvent.Subscribe([this](EventTypes t, int) {
    if (t == EventTypes::Start) CloseRateUs();
  });
}

void RateUs::OnDisable() {
  // Tokens carry no mark of their button: k matches them by position alone, first the stars, then
  // send, then close. A button added to OnEnable needs its place here as well.
  size_t k = 0;
  for (auto& ref : buttons)
    if (UIButton* b = ref.Get(); b && k < tokens_.size()) b->onClick.Unsubscribe(tokens_[k++]);
  if (UIButton* b = button.Get(); b && k < tokens_.size()) b->onClick.Unsubscribe(tokens_[k++]);
  if (UIButton* b = closeButton.Get(); b && k < tokens_.size()) b->onClick.Unsubscribe(tokens_[k++]);
  tokens_.clear();
  SessionSignals::OnGameStateEvent.Unsubscribe(startToken_);
}

void RateUs::Start() {
  // --open-panel rating: the panel on the first frame, for a look at it (the offer is not used up).
  if (std::string& p = LaunchOptions::Get().openPanel; p == "rating") {
    // `p` refers to the shared launch options, so clearing it keeps the panel from being forced
    // open again when another scene starts.
    p.clear();
    if (GameObject* go = panel.Get()) go->SetActive(true);
    FillStar(4);
    return;
  }
  // The main interface asks on its first frame; a scene without one asks here.
  if (!gameObject().scene().FindObjectOfType<IUIManager>(true) && OfferDue()) OpenRateUs();
}

bool RateUs::OfferDue() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  // Without remote settings or a GameManager the answer is no.
  return remote && GameManager::Instance.Get() && remote->rateUsOfferActive &&
         GameManager::ReachedLevel() >= remote->rateUsLevel;
}

bool RateUs::isOpen() const {
  const GameObject* p = panel.Get();
  return p && p->activeSelf();
}

void RateUs::OpenRateUs() {
  Preferences& prefs = Engine::Get().prefs();
  if (prefs.GetInt(RateUsOfferedString, 0) == 1 || isOpen()) return;
  if (GameObject* p = panel.Get()) p->SetActive(true);
  if (UIText* t = thanksText.Get()) t->SetText("");
  // Unlights the stars and, as the rate becomes 0, disables the send button until a star is
  // tapped.
  FillStar(0);
  prefs.SetInt(RateUsOfferedString, 1);
  prefs.Save();  // offered once, even if the game is killed with the panel open
}

void RateUs::FillStar(int n) {
  // Clamped to 0..5: 7 becomes 5 and -1 becomes 0. A rate of 3 then lights the buttons at indices
  // 0, 1 and 2.
  rate = n < 0 ? 0 : (n > 5 ? 5 : n);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (UIButton* b = buttons[i].Get()) b->color = static_cast<int>(i) < rate ? kStarOn : kStarOff;
  if (UIButton* b = button.Get()) b->interactable = rate > 0;
}

void RateUs::ButtonClick() {
  // The disabled button covers the usual case; this guards direct calls, so a rate of 0 is not
  // reported.
  if (rate <= 0) return;
  const GameManager* gm = GameManager::Instance.Get();
  const int level = gm ? gm->activeLevel + 1 : 1;
  if (ManagerLocator* locator = ManagerLocator::Instance.Get())
    if (EventManager* events = locator->eventManager.Get()) events->SendRateUsEvent(level, rate);
  if (rate > 3) {
    ++storePagesOpened_;
    Log::Info("rating: " + std::to_string(rate) + " stars; the store page is " + storePage);
  }
  CloseRateUs();
}

void RateUs::CloseRateUs() {
  if (GameObject* p = panel.Get(); p && p->activeSelf()) p->SetActive(false);
}

}  // namespace hc
