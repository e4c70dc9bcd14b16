/*
 * Builds the run's on-screen widgets and drives them from the session's state. BuildRunOverlay
 * creates the canvas, the widgets and both cards, then hands them to the component as references.
 * From then on Refresh polls GameManager, CharacterParent and LevelController, rewrites the texts
 * whose source changed and moves phase_ forward. EndRun starts the delayed card, and the card's
 * button leads to Reload. A lookup that gives null skips its step or takes a fallback, so the
 * overlay copes with parts of the session being absent.
 */
#include "ui/RunOverlay.h"

#include "army/CharacterParent.h"
#include "army/TouchPanel.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/LevelController.h"
#include "finish/SuccessPanelAnimations.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"

namespace hc {
namespace {

const Color kCardColor = Color::FromBytes(32, 36, 48, 235);
const Color kDim{0.f, 0.f, 0.f, 0.45f};
const Color kWonColor = Color::FromBytes(88, 196, 96);
const Color kLostColor = Color::FromBytes(224, 84, 72);
const Color kPlate{0.f, 0.f, 0.f, 0.35f};

GameObject* Widget(Scene& scene, const char* name, GameObject& parent) {
  GameObject* go = scene.CreateObject(name, &parent.transform());
  go->AddComponent<RectTransform>();
  return go;
}

RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }

void SetActive(const Ref<GameObject>& ref, bool active) {
  // Refresh asks for the same state again and again, so the object is touched only when its own
  // flag differs.
  if (GameObject* go = ref.Get(); go && go->activeSelf() != active) go->SetActive(active);
}

UIText* AddText(GameObject& go, const std::string& text, float size, const Color& color = Colors::kWhite) {
  auto* t = go.AddComponent<UIText>(text, size, color);
  t->outline = true;
  return t;
}

// A result card: a dimmed full screen that keeps the touches from the road, a plate in the middle,
// its title, an optional line under it and one button.
struct Card {
  GameObject* root = nullptr;
  UIText* title = nullptr;
  UIText* detail = nullptr;
  UIButton* button = nullptr;
};

// Builds one card under the canvas and returns the pieces that the overlay fills in later. Without
// withDetail there is no second line and no pop-in, and the returned detail stays null. The title
// starts empty because its text depends on the level, which ShowCardLater knows.
Card BuildCard(Scene& scene, GameObject& canvas, const char* name, const Color& accent, const char* buttonLabel,
               bool withDetail) {
  Card c;
  c.root = Widget(scene, name, canvas);
  Rect(*c.root).Stretch();
  c.root->AddComponent<UIPanel>(kDim)->raycastTarget = true;
  GameObject* plate = Widget(scene, "Plate", *c.root);
  Rect(*plate).Place({0.5f, 0.5f}, {0.f, 0.f}, {560.f, 340.f});
  auto* panel = plate->AddComponent<UIPanel>(kCardColor);
  panel->cornerRadius = 24.f;

  GameObject* title = Widget(scene, "Title", *plate);
  Rect(*title).Place({0.5f, 1.f}, {0.f, -70.f}, {520.f, 64.f});
  c.title = AddText(*title, "", 48.f, accent);
  if (withDetail) {
    GameObject* detail = Widget(scene, "Detail", *plate);
    Rect(*detail).Place({0.5f, 0.5f}, {0.f, 10.f}, {520.f, 40.f});
    c.detail = AddText(*detail, "", 28.f);
  }
  GameObject* button = Widget(scene, "Button", *plate);
  Rect(*button).Place({0.5f, 0.f}, {0.f, 70.f}, {300.f, 76.f});
  c.button = button->AddComponent<UIButton>(buttonLabel, accent);
  c.button->cornerRadius = 38.f;
  c.button->fontSize = 34.f;

  if (withDetail) {
    // The won card's items pop in one after the other.
    auto* pop = c.root->AddComponent<SuccessPanelAnimations>();
    pop->transformsToAnimate = {title, c.detail ? &c.detail->gameObject() : nullptr, button};
  }
  // Hidden until ShowCardLater picks this card; while active, its full-screen panel would hold
  // back the starting tap.
  c.root->SetActive(false);
  return c;
}

}  // namespace

std::string RunOverlay::LevelLabel(int levelNumber) { return "LEVEL " + std::to_string(levelNumber); }

// Only exactly 1 takes the singular, so 0 reads "0 soldiers made it".
std::string RunOverlay::ArrivedLabel(int soldiers) {
  return std::to_string(soldiers) + (soldiers == 1 ? " soldier made it" : " soldiers made it");
}

// The handlers capture this, so their tokens are kept for OnDisable to remove. Without that, a
// disabled overlay would still answer presses, and enabling it again would subscribe twice.
void RunOverlay::OnEnable() {
  if (UIDragSurface* surface = touchSurface.Get())
    downToken_ = surface->onPointerDown.Subscribe([this](const PointerEvent&) { TapToStart(); });
  if (UIButton* b = nextButton.Get()) nextToken_ = b->onClick.Subscribe([this] { Reload(); });
  if (UIButton* b = retryButton.Get()) retryToken_ = b->onClick.Subscribe([this] { Reload(); });
}

void RunOverlay::OnDisable() {
  if (UIDragSurface* surface = touchSurface.Get()) surface->onPointerDown.Unsubscribe(downToken_);
  if (UIButton* b = nextButton.Get()) b->onClick.Unsubscribe(nextToken_);
  if (UIButton* b = retryButton.Get()) b->onClick.Unsubscribe(retryToken_);
}

void RunOverlay::Start() {
  // The session hides its level banner two seconds into the run.
  if (GameManager* gm = GameManager::Instance.Get(); gm && !gm->levelTextParent) gm->levelTextParent = levelBanner;
  if (GameObject* hint = tapHint.Get())
    Tween::Scale(hint->transform(), Vec3(1.08f, 1.08f, 1.f), 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
  Refresh();
}

void RunOverlay::Update() { Refresh(); }

// Compares the session with what was last shown. shownLevel_ and shownCount_ start at -1, so the
// first real level or count differs and gets written, even when it is 0.
void RunOverlay::Refresh() {
  GameManager* gm = GameManager::Instance.Get();
  // A player who left the game in the idle base goes on there: the run's screen stays away.
  if (UICanvas* canvas = GetComponent<UICanvas>()) {
    const GameObject* idle = gm ? gm->idleAreaPrefab.Get() : nullptr;
    // With no GameManager or no idle area the canvas shows. Only the canvas is switched: the steps
    // below still run, so texts and phase stay current while it is hidden.
    const bool show = !(idle && idle->activeInHierarchy());
    if (canvas->enabled() != show) canvas->SetEnabled(show);
  }
  if (gm && gm->activeLevel != shownLevel_) {
    shownLevel_ = gm->activeLevel;
    // activeLevel counts from zero: 0 shows as "LEVEL 1".
    if (UIText* t = levelText.Get()) t->SetText(LevelLabel(shownLevel_ + 1));
  }
  if (const CharacterParent* crowd = CharacterParent::instance.Get(); crowd && crowd->characterCount != shownCount_) {
    shownCount_ = crowd->characterCount;
    if (UIText* t = headCountText.Get()) t->SetText(std::to_string(shownCount_));
  }
  // The counter stays hidden until a crowd has been read once; after that its last count remains
  // on screen even if the crowd is gone.
  SetActive(headCount, shownCount_ >= 0);

  if (phase_ == Phase::StartScreen && gm && gm->isPlaying) {
    // Started by the tap or by anyone else calling StartGame (the editor's try-out).
    phase_ = Phase::Running;
    SetActive(tapHint, false);
  }
  // Not tied to Running, so a level that ends before the start was noticed still gets its card.
  // Once the phase is Ended the flags are no longer read.
  if (phase_ != Phase::Ended) {
    if (const LevelController* level = LevelController::instance.Get(); level && (level->isSuccess || level->isFail))
      EndRun(level->isSuccess);
  }
}

void RunOverlay::TapToStart() {
  // The surface raises this for later presses too, including those that steer during the run, so
  // they have to stop here.
  if (phase_ != Phase::StartScreen) return;
  GameManager* gm = GameManager::Instance.Get();
  // Only from the start screen: before the session's first frame the level is not built yet.
  if (!gm || gm->isPlaying || gm->AppClosedLocation != AppClosedLocation::tap_to_start) return;
  gm->StartGame();
  // StartGame's effect is read back from isPlaying. If the run did not begin, the phase and the
  // hint stay as they are and the next tap can try again.
  if (gm->isPlaying) {
    phase_ = Phase::Running;
    SetActive(tapHint, false);
  }
}

void RunOverlay::EndRun(bool won) {
  // Set before the routine starts: the level's end flags can stay true for many frames, and
  // without this each Refresh would start another card.
  phase_ = Phase::Ended;
  SetActive(tapHint, false);
  StartRoutine(ShowCardLater(won));
}

// A coroutine: it returns to EndRun at the wait and goes on later. The result is passed by value,
// so it is still valid after the wait.
Routine RunOverlay::ShowCardLater(bool won) {
  co_await Wait(kLevelEndDelay);
  // Looked up after the wait, since the controller may have changed meanwhile; if there is none,
  // the won card reports 0 soldiers.
  const LevelController* level = LevelController::instance.Get();
  // Falls back to "LEVEL 1" if no level was ever read.
  const std::string label = LevelLabel(shownLevel_ >= 0 ? shownLevel_ + 1 : 1);
  if (won) {
    if (UIText* t = wonTitle.Get()) t->SetText(label + " COMPLETE");
    if (UIText* t = wonDetail.Get()) t->SetText(ArrivedLabel(level ? level->transitionCharCount : 0));
    SetActive(wonCard, true);
  } else {
    if (UIText* t = lostTitle.Get()) t->SetText(label + " FAILED");
    SetActive(lostCard, true);
  }
}

void RunOverlay::Reload() {
  // Both buttons share this flag, and nothing in this class clears it again, so one overlay asks
  // for at most one load.
  if (reloading_) return;
  reloading_ = true;
  if (UIButton* b = nextButton.Get()) b->interactable = false;
  if (UIButton* b = retryButton.Get()) b->interactable = false;
  if (GameManager* gm = GameManager::Instance.Get()) {
    // Goes through the session when there is one; the scene's own loader is the fallback.
    gm->LoadScene(1);
  } else {
    gameObject().scene().LoadScene(kGameSceneName);
  }
}

// Creates the touch surface first and the cards last among the canvas's children. The component is
// added once its widgets exist, and the references are filled in right after.
RunOverlay& BuildRunOverlay(Scene& scene) {
  GameObject* canvasGo = scene.CreateObject("RunOverlay");
  canvasGo->AddComponent<UICanvas>()->sortOrder = RunOverlay::kCanvasSortOrder;

  GameObject* touch = Widget(scene, "TouchPanel", *canvasGo);
  Rect(*touch).Stretch();
  auto* surface = touch->AddComponent<UIDragSurface>();
  touch->AddComponent<TouchPanel>();

  GameObject* banner = Widget(scene, "LevelBanner", *canvasGo);
  Rect(*banner).Place({0.5f, 1.f}, {0.f, -24.f}, {300.f, 60.f});
  Rect(*banner).pivot = {0.5f, 1.f};
  banner->AddComponent<UIPanel>(kPlate)->cornerRadius = 30.f;
  GameObject* bannerText = Widget(scene, "Text", *banner);
  Rect(*bannerText).Stretch();
  UIText* levelText = AddText(*bannerText, RunOverlay::LevelLabel(1), 34.f);

  GameObject* count = Widget(scene, "HeadCount", *canvasGo);
  Rect(*count).Place({0.f, 1.f}, {24.f, -24.f}, {150.f, 60.f});
  count->AddComponent<UIPanel>(kPlate)->cornerRadius = 30.f;
  GameObject* countText = Widget(scene, "Text", *count);
  Rect(*countText).Stretch();
  UIText* headCountText = AddText(*countText, "0", 34.f);
  // Refresh shows it after the first count, so the placeholder "0" is not seen.
  count->SetActive(false);

  GameObject* hint = Widget(scene, "TapToStart", *canvasGo);
  Rect(*hint).Place({0.5f, 0.f}, {0.f, 140.f}, {600.f, 60.f});
  AddText(*hint, "Tap to start", 44.f);

  const Card won = BuildCard(scene, *canvasGo, "WonCard", kWonColor, "NEXT LEVEL", true);
  // No detail line here, so lost.detail is null and is not handed over.
  const Card lost = BuildCard(scene, *canvasGo, "LostCard", kLostColor, "TRY AGAIN", false);

  auto* overlay = canvasGo->AddComponent<RunOverlay>();
  overlay->touchSurface = surface;
  overlay->tapHint = hint;
  overlay->levelBanner = banner;
  overlay->levelText = levelText;
  overlay->headCount = count;
  overlay->headCountText = headCountText;
  overlay->wonCard = won.root;
  overlay->wonTitle = won.title;
  overlay->wonDetail = won.detail;
  overlay->nextButton = won.button;
  overlay->lostCard = lost.root;
  overlay->lostTitle = lost.title;
  overlay->retryButton = lost.button;
  return *overlay;
}

void RegisterRunOverlay() {
  AddGameScenePart("RunOverlay", [](Scene& scene) { BuildRunOverlay(scene); });
}

}  // namespace hc
