#pragma once
// The catalogue of analytics events that several places raise, each with its fixed name and
// parameter names. Every event goes to the engine's analytics sink with the level number given.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Analytics.h"
#include "platform/Component.h"

namespace hc {

enum class AppClosedLocation { tessar_scene = 0, tap_to_start = 1, in_game = 2, level_failed = 3, level_complete = 4 };
const char* AppClosedLocationName(AppClosedLocation location);

class EventManager : public Component {
 public:
  // Logs an event to the analytics sink (dropped when no engine runs). The names and texts are
  // read during the call only.
  static void Log(std::string_view name, int level, std::initializer_list<AnalyticsParam> params = {});

  void SendAppClosed(int level, AppClosedLocation location);
  void SendSessionFpsEvent(int level, float sessionAvgFps);  // skipped unless above 0
  void SendFpsEvent(int level, float avgFps);                // skipped unless above 0
  void SendLevelStarted(int level, int levelId);
  void SendLevelCompleted(int level, int levelId);
  void SendLevelFailed(int level, int levelId, bool isFinishReached);
  void SendAirSupportUpgradedEvent(int level, int levelVal);
  void SendAirSupportRWUpgradedEvent(int level, int levelVal);
  void SendAirSupportMenuTapped(int level);
  void SendAirSupportInLevelTapped(int level, const std::string& status);
  void SendAirSupportInLevelUsed(int level);
  void SendAirSupportInLevelRwUsed(int level);
  void SendAirSupportRwTimeResetTapped(int level, int upgradeLevel);
  void SendAirSupportRwTimeResetCompleted(int level, int upgradeLevel);
  void SendRateUsEvent(int level, int star);
  // The idle base's events carry the session's level (activeLevel + 1).
  void SendIdleZoneEntered();
  void SendIdleToMainLevel(float spentTime);
  void SendIdleNpcUpgrade(const std::string& eventName, int upgradeLevel, bool isRw);
  void SendNpcUiOpened(const std::string& idleBuildingTypeName);
  void SendIdleEarnedTag(int amount);
  void SendIdleEarnedMedal(int amount);
  void SendIdleBuildingUpgrade(const std::string& idleBuildingTypeName, int upgradeLevel);

  // Application life cycle (called by the front-end).
  void OnApplicationQuit();
  void OnApplicationPause(bool paused);
};

}  // namespace hc
