#include "app/lib/ScreenPilot.h"

#include "platform/Scene.h"
#include "platform/ui/UITapTargets.h"
#include "ui/UIManager.h"

namespace hc::app {

std::string ScreenPilot::WayOn(const std::string& screen, double seconds, bool fromRun) {
  if (screen == "idle") return fromRun && seconds >= kBaseVisitSeconds ? "IdlePlayButton" : "";
  if (seconds < kDwellSeconds) return "";
  if (screen == "success" || screen == "successIdle" || screen == "fail") return "buttonLevelEarnGet";
  if (screen == "failChoice") return "buttonRetry";
  if (screen == "gunUpgrade") return "buttonCloseGunUpgrade";
  if (screen == "specialOffer") return "buttonSpecialNoThanks";
  if (screen == "rateUs") return "NotNow";
  if (screen == "settings") return "buttonSettingsClose";
  // An advertisement closes with its reward once watched; one that never finishes is skipped.
  if (screen == "advertisement") return seconds < 20.0 ? "Close" : "Skip";
  return "";
}

bool ScreenPilot::Play(Scene& scene, UIEventRouter& router, float deltaTime) {
  const UIManager* ui = UIManager::Instance.Get();
  const std::string screen = ui ? ui->CurrentScreen() : std::string();
  if (screen == "game") sawRun_ = true;
  if (screen != screen_) {
    screen_ = screen;
    seconds_ = 0;
  }
  seconds_ += deltaTime;
  const std::string way = WayOn(screen_, seconds_, sawRun_);
  // Pressed once the element can be pressed (a claim button shows after its bar's count-up).
  if (!way.empty() && TapElement(router, scene, way)) seconds_ = 0;
  return screen != "game" && screen != "main" && screen != "idle" && !screen.empty();
}

}  // namespace hc::app
