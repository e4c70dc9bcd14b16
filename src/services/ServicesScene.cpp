// The service glue's objects in every game scene: the advertisement card and the rating panel are
// built here, on a canvas above the rest of the interface.

#include "core/DeviceQualityManager.h"
#include "core/GameScene.h"
#include "core/LaunchOptions.h"
#include "core/SFXMenager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "services/ControllerAnalytics.h"
#include "services/ControllerPauseAds.h"
#include "services/OrvoGamesManager.h"
#include "services/PushController.h"
#include "services/RateUs.h"

namespace hc {
namespace {

const Color kAdBackground = Color::FromBytes(18, 20, 28, 255);
const Color kAdAccent = Color::FromBytes(255, 196, 40);
const Color kTrack = Color::FromBytes(60, 64, 80);
const Color kCardColor = Color::FromBytes(32, 36, 48, 240);
// Black at 0.55 opacity leaves the scene visible behind the rating panel, whereas the
// advertisement's background is fully opaque.
const Color kDim{0.f, 0.f, 0.f, 0.55f};
const Color kGreen = Color::FromBytes(88, 196, 96);
const Color kGrey = Color::FromBytes(96, 100, 116);

// Creates a child of `parent` that already has its RectTransform. The builders below place objects
// through Rect, which depends on that component being there.
GameObject* Widget(Scene& scene, const char* name, GameObject& parent) {
  GameObject* go = scene.CreateObject(name, &parent.transform());
  go->AddComponent<RectTransform>();
  return go;
}

// Dereferences without a check, so it may be used just on objects that have a RectTransform, such
// as those from Widget.
RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }

UIText* Text(Scene& scene, GameObject& parent, const char* name, const std::string& text, float size, Vec2 anchor,
             Vec2 offset, Vec2 box, const Color& color = Colors::kWhite) {
  GameObject* go = Widget(scene, name, parent);
  Rect(*go).Place(anchor, offset, box);
  auto* t = go->AddComponent<UIText>(text, size, color);
  t->outline = true;
  return t;
}

UIButton* Button(Scene& scene, GameObject& parent, const char* name, const char* label, const Color& color, Vec2 anchor,
                 Vec2 offset, Vec2 box, float fontSize) {
  GameObject* go = Widget(scene, name, parent);
  Rect(*go).Place(anchor, offset, box);
  auto* b = go->AddComponent<UIButton>(label, color);
  // Half the height rounds the ends fully: an 80 by 80 star gets a radius of 40 and becomes a
  // circle, while the 300 by 76 close button gets 38 and becomes a pill.
  b->cornerRadius = box.y * 0.5f;
  b->fontSize = fontSize;
  return b;
}

// The advertisement stand-in: it covers the whole screen and takes every touch.
void BuildAdCard(Scene& scene, GameObject& canvas, ControllerAds& ads) {
  GameObject* card = Widget(scene, "AdvertisementCard", canvas);
  Rect(*card).Stretch();
  card->AddComponent<UIPanel>(kAdBackground)->raycastTarget = true;
  Text(scene, *card, "Title", "Advertisement", 64.f, {0.5f, 0.5f}, {0.f, 150.f}, {900.f, 80.f}, kAdAccent);
  Text(scene, *card, "Note", "A stand-in for a rewarded advertisement: watch it to the end for the reward", 24.f,
       {0.5f, 0.5f}, {0.f, 80.f}, {1100.f, 36.f});
  ads.countdownText = Text(scene, *card, "Countdown", "Reward in 5", 40.f, {0.5f, 0.5f}, {0.f, 0.f}, {700.f, 56.f});
  GameObject* track = Widget(scene, "Progress", *card);
  // The track takes its width from the component's own progressWidth, so a change of that value
  // resizes the track without an edit here.
  Rect(*track).Place({0.5f, 0.5f}, {0.f, -60.f}, {ads.progressWidth, 16.f});
  track->AddComponent<UIPanel>(kTrack)->cornerRadius = 8.f;
  GameObject* fill = Widget(scene, "Fill", *track);
  // Starts with zero width at the track's left edge, so the bar is empty when the card is first
  // shown.
  Rect(*fill).Place({0.f, 0.5f}, {0.f, 0.f}, {0.f, 16.f});
  fill->AddComponent<UIPanel>(kAdAccent)->cornerRadius = 8.f;
  ads.progressFill = &Rect(*fill);
  ads.skipButton =
      Button(scene, *card, "Skip", "Skip (no reward)", kGrey, {1.f, 1.f}, {-170.f, -60.f}, {280.f, 60.f}, 24.f);
  ads.closeButton = Button(scene, *card, "Close", "CLOSE", kGreen, {0.5f, 0.5f}, {0.f, -160.f}, {300.f, 76.f}, 34.f);
  // Switched off separately from the card: activating the card later shows the skip button but
  // leaves this one hidden until it is activated itself.
  ads.closeButton->gameObject().SetActive(false);
  ads.card = card;
  // The card is built hidden; the reference stored in `ads` is the handle for showing it.
  card->SetActive(false);
}

// Builds the panel and hands its parts to `rate` through that component's fields. The stars must
// be pushed from left to right, because RateUs turns a button's index into a number of stars.
void BuildRatePanel(Scene& scene, GameObject& canvas, RateUs& rate) {
  GameObject* root = Widget(scene, "RateUsPanel", canvas);
  Rect(*root).Stretch();
  root->AddComponent<UIPanel>(kDim)->raycastTarget = true;
  GameObject* plate = Widget(scene, "Plate", *root);
  Rect(*plate).Place({0.5f, 0.5f}, {0.f, 0.f}, {620.f, 380.f});
  plate->AddComponent<UIPanel>(kCardColor)->cornerRadius = 24.f;
  Text(scene, *plate, "Title", "Enjoying Headcount?", 44.f, {0.5f, 1.f}, {0.f, -60.f}, {580.f, 56.f}, kAdAccent);
  Text(scene, *plate, "Ask", "Tap the stars to rate the game", 26.f, {0.5f, 1.f}, {0.f, -112.f}, {580.f, 36.f});
  static const char* kNames[] = {"Star1", "Star2", "Star3", "Star4", "Star5"};
  static const char* kLabels[] = {"1", "2", "3", "4", "5"};
  // The offsets are centred on the middle star: (i - 2) * 96 gives -192, -96, 0, 96 and 192. Stars
  // 80 wide leave gaps of 16, and the row is 464 wide on a plate of 620.
  for (int i = 0; i < 5; ++i)
    rate.buttons.push_back(
        Button(scene, *plate, kNames[i], kLabels[i], kGrey, {0.5f, 0.5f}, {(i - 2) * 96.f, -5.f}, {80.f, 80.f}, 34.f));
  // Send is 220 wide around x = 110 and covers 0 to 220; the button below is 200 wide around -130
  // and covers -230 to -30. That leaves 30 between them, so a wider label box needs new offsets
  // too.
  rate.button = Button(scene, *plate, "Send", "SEND", kGreen, {0.5f, 0.f}, {110.f, 64.f}, {220.f, 70.f}, 30.f);
  rate.closeButton =
      Button(scene, *plate, "NotNow", "Not now", kGrey, {0.5f, 0.f}, {-130.f, 64.f}, {200.f, 70.f}, 26.f);
  rate.thanksText = Text(scene, *plate, "Thanks", "", 22.f, {0.5f, 0.f}, {0.f, 20.f}, {580.f, 30.f});
  rate.panel = root;
  // RateUs sits on the canvas and not on this root, so hiding the panel does not disable the
  // component that has to open it again.
  root->SetActive(false);
}

}  // namespace

void BuildServicesScene(Scene& scene) {
  // The machine's quality first: what follows may read its flags.
  scene.CreateObject("DeviceQuality")->AddComponent<DeviceQualityManager>();

  scene.CreateObject("SFXMenager")->AddComponent<SFXMenager>();
  scene.CreateObject("OrvoGamesManager")->AddComponent<OrvoGamesManager>();
  scene.CreateObject("ControllerAnalytics")->AddComponent<ControllerAnalytics>();
  scene.CreateObject("PushController")->AddComponent<PushController>();
  scene.CreateObject("ControllerPauseAds")->AddComponent<ControllerPauseAds>();

  GameObject* canvas = scene.CreateObject("ServicesCanvas");
  canvas->AddComponent<UICanvas>()->sortOrder = ControllerAds::kCanvasSortOrder;
  // The component is added before its panel is built, since BuildRatePanel writes the references
  // into it. The advertisement card below follows the same order.
  auto* rate = canvas->AddComponent<RateUs>();
  BuildRatePanel(scene, *canvas, *rate);
  auto* ads = canvas->AddComponent<ControllerAds>();
  // In a headless run nobody can press the card's close button, so automatic closing follows that
  // launch option.
  ads->autoClose = LaunchOptions::Get().headless;
  BuildAdCard(scene, *canvas, *ads);
}

// Just hands over the builder under a name; no object exists until BuildServicesScene is called
// with a scene.
void RegisterServices() { AddGameScenePart("Services", BuildServicesScene); }

}  // namespace hc
