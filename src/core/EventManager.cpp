/*
 * Turns moments of the game into named analytics events. The senders fix the parameter names and
 * pass everything to the static Log, which hands it to the engine's sink and can also be called
 * without an EventManager at hand. Most senders are given the level by their caller; the idle
 * base's senders and the quit and pause handlers take it from SessionLevel instead.
 */
#include "core/EventManager.h"

#include "core/GameManager.h"
#include "core/StatsManager.h"
#include "platform/Engine.h"

namespace hc {
namespace {
// Counted from 1, and available without a game manager, when it comes from the saved counter.
int SessionLevel() { return GameManager::ShownLevel(); }
}  // namespace

// These texts are what the app_closed event reports, so they must stay the same even if an
// enumerator is renamed.
const char* AppClosedLocationName(AppClosedLocation location) {
  switch (location) {
    case AppClosedLocation::tessar_scene:
      return "tessar_scene";
    case AppClosedLocation::tap_to_start:
      return "tap_to_start";
    case AppClosedLocation::in_game:
      return "in_game";
    case AppClosedLocation::level_failed:
      return "level_failed";
    case AppClosedLocation::level_complete:
      return "level_complete";
  }
  // Reached only by a value outside the enum. With no default case in the switch, a compiler can
  // warn when a new enumerator has no name here.
  return "tessar_scene";
}

void EventManager::Log(std::string_view name, int level, std::initializer_list<AnalyticsParam> params) {
  if (!Engine::Exists()) return;
  Engine::Get().analytics().LogEvent(name, level, params);
}

void EventManager::SendAppClosed(int level, AppClosedLocation location) {
  // The temporary string lives until the end of this full expression, so it outlasts the call that
  // reads it.
  Log("app_closed", level, {{"location", std::string(AppClosedLocationName(location))}});
}
void EventManager::SendSessionFpsEvent(int level, float v) {
  // An average of 0 means there was nothing to measure; the comparison is also false for NaN, so
  // that is dropped too.
  if (v > 0) Log("session_average_fps", level, {{"avg_fps", v}});
}
void EventManager::SendFpsEvent(int level, float v) {
  if (v > 0) Log("level_average_fps", level, {{"avg_fps", v}});
}
void EventManager::SendLevelStarted(int level, int id) { Log("level_started", level, {{"level_id", id}}); }
void EventManager::SendLevelCompleted(int level, int id) { Log("level_completed", level, {{"level_id", id}}); }
void EventManager::SendLevelFailed(int level, int id, bool isFinishReached) {
  // The key, not the value, tells where the run was lost: a loss at the finish sends
  // in_finish_reached = 1, an earlier one in_game = 1.
  Log("level_failed", level, {{"level_id", id}, {isFinishReached ? "in_finish_reached" : "in_game", 1}});
}
void EventManager::SendAirSupportUpgradedEvent(int level, int v) {
  Log("air_support_upgrade", level, {{"upgrade_level", v}});
}
void EventManager::SendAirSupportRWUpgradedEvent(int level, int v) {
  Log("rw_airsupport_upgrade", level, {{"upgrade_level", v}});
}
void EventManager::SendAirSupportMenuTapped(int level) { Log("airsupport_main_menu_tapped", level); }
void EventManager::SendAirSupportInLevelTapped(int level, const std::string& status) {
  Log("airsupport_in_level_tapped", level, {{"status", status}});
}
void EventManager::SendAirSupportInLevelUsed(int level) { Log("airsupport_in_level_used", level); }
void EventManager::SendAirSupportInLevelRwUsed(int level) { Log("airsupport_in_level_rw_used", level); }
void EventManager::SendAirSupportRwTimeResetTapped(int level, int u) {
  Log("airsupport_rw_timereset_tapped", level, {{"upgrade_level", u}});
}
void EventManager::SendAirSupportRwTimeResetCompleted(int level, int u) {
  Log("airsupport_rw_timereset_completed", level, {{"upgrade_level", u}});
}
void EventManager::SendRateUsEvent(int level, int star) { Log("rate_us_tapped", level, {{"star", star}}); }
void EventManager::SendIdleZoneEntered() { Log("idle_zone_entered", SessionLevel()); }
void EventManager::SendIdleToMainLevel(float t) { Log("idle_to_main_level", SessionLevel(), {{"idle_spent_time", t}}); }
void EventManager::SendIdleNpcUpgrade(const std::string& eventName, int u, bool isRw) {
  // A rewarded upgrade is a separate event: "x" becomes "x_RW". The joined string is a temporary
  // that lives until Log returns.
  Log(isRw ? eventName + "_RW" : eventName, SessionLevel(), {{"upgrade_level", u}});
}
void EventManager::SendNpcUiOpened(const std::string& type) {
  Log("idle_npc_UI_openning", SessionLevel(), {{"building_type", type}});
}
void EventManager::SendIdleEarnedTag(int amount) { Log("idle_earned_tag", SessionLevel(), {{"earned_tag", amount}}); }
void EventManager::SendIdleEarnedMedal(int amount) {
  Log("idle_earned_medal", SessionLevel(), {{"earned_medal", amount}});
}
void EventManager::SendIdleBuildingUpgrade(const std::string& type, int u) {
  Log("idle_building_upgrade", SessionLevel(), {{"building_type", type}, {"upgrade_level", u}});
}

void EventManager::OnApplicationQuit() {
  GameManager* gm = GameManager::Instance.Get();
  // With no game manager the location falls back to tessar_scene, the first value of the enum.
  SendAppClosed(SessionLevel(), gm ? gm->AppClosedLocation : AppClosedLocation::tessar_scene);
  SendSessionFpsEvent(SessionLevel(), StatsManager::GetSessionAverageFps());
}

void EventManager::OnApplicationPause(bool paused) {
  // A mobile system may end a paused app without a quit call, so the average goes out on pause as
  // well. One session can therefore report several times; resuming sends nothing.
  if (paused) SendSessionFpsEvent(SessionLevel(), StatsManager::GetSessionAverageFps());
}

}  // namespace hc
