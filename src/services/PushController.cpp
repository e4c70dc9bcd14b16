/*
 * Logs the absence of a push service and passes consent and tap reports to EventManager::Log with
 * the current level.
 */
#include "services/PushController.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"

namespace hc {
namespace {
int Level() {
  const GameManager* gm = GameManager::Instance.Get();
  // activeLevel counts from zero, so 4 is reported as 5; without a GameManager the level is 1.
  return gm ? gm->activeLevel + 1 : 1;
}
}  // namespace

void PushController::Start() {
  // Static, so controllers created later stay quiet too.
  static bool logged = false;
  if (!logged) Log::Info("push notifications: no notification service on this platform; the player is not asked");
  logged = true;
}

void PushController::ReportConsent(bool accepted) {
  EventManager::Log(accepted ? "push_notification_accepted" : "push_notification_rejected", Level());
}

void PushController::ReportTapped(const std::string& header, const std::string& text, const std::string& subtitle) {
  EventManager::Log("push_notification_tapped", Level(), {{"header", header}, {"text", text}, {"subtitle", subtitle}});
}

}  // namespace hc
