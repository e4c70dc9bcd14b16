#pragma once
// The run's minimal interface, drawn over the game scene:
//   - the start screen: the level banner ("LEVEL N") and "Tap to start"; the first press on the
//     screen starts the run (GameManager::StartGame) and keeps steering the crowd while held;
//   - during the run: the head-count in the top corner, the banner until the session hides it
//     (two seconds into the run), the whole screen steering the crowd;
//   - at the end: two seconds after the win or the loss, a card with the result and one button. The
//     won card's "NEXT LEVEL" and the lost card's "TRY AGAIN" both reload the game scene; the
//     session flow has already moved the level counter on after a win (and saved it) and left it
//     after a loss, so the reload plays the next or the same level.
//
// While the idle base is open (a player who left the game there comes back into it) the overlay
// is hidden and takes no touches.
//
// The overlay only reads the session's state (GameManager, LevelController, the crowd); the level
// end screens with rewards come with the main interface later.

#include <string>

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class Scene;
class UIButton;
class UIDragSurface;
class UIText;
struct PointerEvent;

class RunOverlay : public Component {
 public:
  enum class Phase { StartScreen, Running, Ended };

  // Seconds between the end of the run and its card (the level-end screens' first wait).
  static constexpr float kLevelEndDelay = 2.f;
  static constexpr int kCanvasSortOrder = 10;

  // ---- Built by BuildRunOverlay.
  Ref<UIDragSurface> touchSurface;  // full screen: tap to start, then steering
  Ref<GameObject> tapHint;          // "Tap to start"
  Ref<GameObject> levelBanner;      // handed to the session as its level banner
  Ref<UIText> levelText;
  Ref<GameObject> headCount;
  Ref<UIText> headCountText;
  Ref<GameObject> wonCard, lostCard;
  Ref<UIText> wonTitle, wonDetail, lostTitle;
  Ref<UIButton> nextButton, retryButton;

  Phase phase() const { return phase_; }
  bool isReloading() const { return reloading_; }

  // The start screen's tap: starts the run once, only from the start screen.
  void TapToStart();
  // Both card buttons: reload the game scene once.
  void Reload();

  static std::string LevelLabel(int levelNumber);  // "LEVEL 3"
  static std::string ArrivedLabel(int soldiers);   // "12 soldiers made it" / "1 soldier made it"

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  void EndRun(bool won);
  Routine ShowCardLater(bool won);

  Phase phase_ = Phase::StartScreen;
  bool reloading_ = false;
  int shownLevel_ = -1;
  int shownCount_ = -1;
  Notification<const PointerEvent&>::Token downToken_ = 0;
  Notification<>::Token nextToken_ = 0, retryToken_ = 0;
};

// Builds the overlay's canvas and widgets into the scene and returns the overlay.
RunOverlay& BuildRunOverlay(Scene& scene);

// Adds the overlay to every game scene ("RunOverlay" part of the game scene recipe).
void RegisterRunOverlay();

}  // namespace hc
