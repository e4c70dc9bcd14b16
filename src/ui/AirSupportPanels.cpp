/*
 * Builds the air support button and its two pop-ups from code and hands their parts to the
 * components that drive them. The button's controller receives both pop-ups, so it is created
 * first and its last links are set as each panel is finished. Presses go through one helper that
 * adds the click sound, and each handler looks its target up again when pressed, so a target that
 * has gone is skipped.
 */
#include "ui/AirSupportPanels.h"

#include <functional>

#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportController.h"
#include "airsupport/ResetTimerPanel.h"
#include "core/SFXMenager.h"
#include "ui/PopUpUpgrade.h"
#include "ui/UIBuild.h"
#include "ui/UpgradeController.h"

namespace hc {

using namespace ui;

namespace {

const Color kAir = Color::FromBytes(38, 120, 200);
// Anchors are fractions of the parent with y growing upwards, so a negative y offset from kTop
// moves down into the card.
constexpr Vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCentre{0.5f, 0.5f}, kTopRight{1.f, 1.f};

// Subscribes an action to a button, with the click sound played first. A null button is ignored,
// and the action is moved into the handler, which then owns it.
void Tap(UIButton* b, std::function<void()> action) {
  if (!b) return;
  b->onClick.Subscribe([action = std::move(action)] {
    SFXMenager::Play(SoundCue::Click);
    action();
  });
}

// Adds a corner button to the card that hides the whole panel rather than destroying it, so the
// same pop-up can be shown again. The panel is held through a Ref and checked on each press.
void CloseButton(Scene& scene, GameObject& card, GameObject& panel, const std::string& name) {
  UIButton* close = Button(scene, name, card, kTopRight, {-40.f, -40.f}, {60.f, 60.f}, "", kRed);
  Icon(scene, "Icon", close->gameObject(), kCentre, {0.f, 0.f}, 34.f, "Close", kWhite);
  Ref<GameObject> p = &panel;
  Tap(close, [p] {
    if (GameObject* g = p.Get()) g->SetActive(false);
  });
}

}  // namespace

// Builds the button under mainPanel and the pop-ups under canvas, then returns the button's
// controller with its links filled in. Objects made here stay in the scene; the caller gets only a
// reference.
AirSupportButtonController& BuildAirSupportPanels(Scene& scene, GameObject& canvas, GameObject& mainPanel) {
  // The button: a round plate with the aircraft, "READY" or the time left under it, and a ring
  // that fills as the cool-down runs out.
  UIButton* b = Button(scene, "AirSupportButton", mainPanel, {0.f, 0.5f}, {96.f, 60.f}, {132.f, 132.f}, "", kAir);
  GameObject& face = b->gameObject();
  auto* air = face.AddComponent<AirSupportButtonController>();
  air->button = b;
  UIImage* ring = Icon(scene, "Progress", face, kCentre, {0.f, 0.f}, 124.f, "", kWhite, Color(1.f, 1.f, 1.f, 0.35f));
  ring->shape = ImageShape::Circle;
  ring->fillMethod = FillMethod::Radial;
  air->timerProgressSlider = ring;
  Icon(scene, "Icon", face, kCentre, {0.f, 8.f}, 76.f, "Plane", kWhite);
  // Under the plate one pill at a time: "READY", the time left, or the rewarded strike.
  GameObject* ready = Placed(scene, "Status", face, kBottom, {0.f, -4.f}, {136.f, 40.f});
  // This pill and the two below share one spot and size, and none is switched off here, so showing
  // one at a time is up to the controller.
  Panel(*ready, kGreen, 20.f, kWhite, 2.f);
  air->statusText = Text(*ready, "READY", kBody);
  GameObject* timer = Placed(scene, "Timer", face, kBottom, {0.f, -4.f}, {136.f, 40.f});
  Panel(*timer, kInk, 20.f, kInkRim, 2.f);
  // The text sits 14 to the right of the middle to leave room for the clock at the left edge.
  air->timerText = TextAt(scene, "Text", *timer, kCentre, {14.f, 0.f}, {100.f, 36.f}, "04:00", kBody);
  Icon(scene, "Clock", *timer, {0.f, 0.5f}, {20.f, 0.f}, 28.f, "Clock", kGold);
  // The whole timer pill is handed over, not just the clock picture, so hiding this object takes
  // the time text with it.
  air->timeIcon = timer;
  GameObject* rw = Placed(scene, "Rewarded", face, kBottom, {0.f, -4.f}, {136.f, 40.f});
  Panel(*rw, kGreen, 20.f, kWhite, 2.f);
  Icon(scene, "Icon", *rw, {0.f, 0.5f}, {20.f, 0.f}, 26.f, "Video", kWhite);
  TextAt(scene, "Text", *rw, kCentre, {16.f, 0.f}, {100.f, 36.f}, "STRIKE", kBody);
  air->rwPanel = rw;
  TextAt(scene, "Label", face, kTop, {0.f, 18.f}, {200.f, 30.f}, "AIR STRIKE", kSmall);
  Ref<AirSupportButtonController> ref = air;
  Tap(b, [ref] {
    if (AirSupportButtonController* c = ref.Get()) c->OnClickButton();
  });
  face.SetActive(false);

  // The upgrade pop-up.
  GameObject* card = nullptr;
  // Modal gives back two objects: the panel, which is shown and hidden and carries the component,
  // and through the last argument the card, which holds the visible contents. The card is
  // dereferenced straight away, so Modal must have set it.
  GameObject* upgrade = Modal(scene, "PanelAirSupportUpgrade", canvas, {640.f, 420.f}, &card);
  Icon(scene, "Icon", *card, kTop, {0.f, -70.f}, 90.f, "Plane", kWhite, kAir)->shape = ImageShape::Circle;
  TextAt(scene, "Title", *card, kTop, {0.f, -150.f}, {600.f, 56.f}, "AIR SUPPORT", kTitle, kGold);
  auto* pop = upgrade->AddComponent<PopUpUpgrade>();
  pop->lvlText = TextAt(scene, "Level", *card, kCentre, {0.f, 10.f}, {600.f, 44.f}, "LEVEL 1", kHeading);
  pop->detailText = TextAt(scene, "Detail", *card, kCentre, {0.f, -36.f}, {600.f, 36.f}, "", kSmall, kMuted, false);
  UIButton* buy =
      Button(scene, "buttonAirSupportUpgrade", *card, kBottom, {0.f, 70.f}, {380.f, 84.f}, "UPGRADE", kGreen);
  pop->upgradeButton = buy;
  // The upgrade controller is found at press time, so it need not exist while the panel is being
  // built. Without one, a press only plays the click.
  Tap(buy, [] {
    if (UpgradeController* up = UpgradeController::Instance.Get()) up->UpgradeButton(5);
  });
  CloseButton(scene, *card, *upgrade, "buttonAirSupportUpgradeClose");
  upgrade->SetActive(false);
  air->popUpUpgradePanel = upgrade;

  // The rewarded cool-down reset.
  GameObject* resetCard = nullptr;
  GameObject* reset = Modal(scene, "PanelAirSupportReset", canvas, {640.f, 400.f}, &resetCard);
  Icon(scene, "Icon", *resetCard, kTop, {0.f, -70.f}, 90.f, "Clock", kGold)->shape = ImageShape::Circle;
  TextAt(scene, "Title", *resetCard, kTop, {0.f, -150.f}, {600.f, 56.f}, "SKIP THE WAIT", kTitle, kGold);
  TextAt(scene, "Detail", *resetCard, kCentre, {0.f, -10.f}, {600.f, 36.f}, "Watch a video: air support ready now",
         kBody, kMuted, false);
  // The caption is left empty because the video icon and the text are placed on the button as
  // separate children, side by side.
  UIButton* watch =
      Button(scene, "buttonAirSupportResetTime", *resetCard, kBottom, {0.f, 70.f}, {300.f, 84.f}, "", kGreen);
  Icon(scene, "Icon", watch->gameObject(), {0.f, 0.5f}, {50.f, 0.f}, 44.f, "Video", kWhite);
  TextAt(scene, "Text", watch->gameObject(), kCentre, {24.f, 0.f}, {200.f, 60.f}, "READY NOW", kBody);
  auto* panel = reset->AddComponent<ResetTimerPanel>();
  panel->resetTimeButton = watch;
  Ref<ResetTimerPanel> rp = panel;
  Tap(watch, [rp] {
    if (ResetTimerPanel* p = rp.Get()) p->OnClickResetTime();
  });
  CloseButton(scene, *resetCard, *reset, "buttonAirSupportResetClose");
  reset->SetActive(false);
  // Linked last, once the panel is complete and hidden.
  air->popUpResetTimePanel = reset;
  return *air;
}

}  // namespace hc
