#pragma once
// The session flow of one game scene: prepares the preference store at scene start, has the level
// the level counter points to built, starts the run on tap-to-start and records its result (a win
// moves the level counter on, a loss leaves it). Supplies the difficulty multiplier and the idle
// rewards of a won level.

#include <map>
#include <string>

#include "core/EventManager.h"
#include "core/SessionHooks.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class Preferences;

class GameManager : public Component {
 public:
  static inline Ref<GameManager> Instance;

  // The developer console's custom-level option (0 = off): the level number to play instead of the
  // counter's, used while the console runs.
  static inline int debugCustomLevel = 0;
  // The highest stored level counter taken as it is; a larger one (a damaged or edited preference
  // file) is read as this, so that the level number, activeLevel + 1 and the rewards computed from
  // it stay far from the integer limits.
  static constexpr int kMaxLevelCounter = 1000000;
  // The most one level-end reward (tags, medals) may bring: remote settings beyond it would
  // overflow the counters they are added to.
  static constexpr int kMaxReward = 1'000'000'000;

  bool isGameScene = true;  // false in the level editor's scene
  ::hc::AppClosedLocation PreviousLocation = ::hc::AppClosedLocation::tessar_scene;
  ::hc::AppClosedLocation AppClosedLocation = ::hc::AppClosedLocation::tessar_scene;
  Ref<GameObject> upgradeContainer;
  Ref<GameObject> buttonShop;
  Ref<GameObject> buttonAds;
  Ref<GameObject> levelTextParent;
  std::string textLevelCounter;  // the banner's text
  int activeLevel = 0;           // levels completed; the level played is activeLevel + 1
  float currentDifficulty = 1.f;
  bool isPlaying = false;
  Ref<GameObject> idleAreaPrefab;
  int earnedTag = 0;
  int earnedMedal = 0;
  // Attribution milestone tokens by activeLevel at the start of the run (10, 20, 30, 40, 50); scene
  // configuration, read from the service configuration file.
  std::map<int, std::string> attributionTokens;
  bool isDebugConsoleRunning = false;

  // The values a first run starts from (level 0, no gold, sound and vibration on, the first weapon
  // selected and two more owned, the first look selected); not saved.
  static void WriteFirstRunPreferences(Preferences& prefs);
  // "LevelCounter" (0 when absent) clamped into 0 .. kMaxLevelCounter, with one log line when it
  // had to be.
  static int ReadLevelCounter(Preferences& prefs);
  // The level number the player sees and every event carries: the session's activeLevel + 1, or,
  // with no session flow in the scene, the stored counter + 1 (1 without an engine).
  static int ShownLevel();
  // The level the player has reached by winning: the stored counter + 1, never above the level on
  // screen. A level opened with --level or the debug console does not count as reached, so offers
  // meant for players who have played that far wait until they have.
  static int ReachedLevel();

  void StartGame();
  void FinishGame();
  void GameOver();
  float SetGameDifficultyFromRemote();
  // n / step in integers, minus 1 on an exact multiple (zero included), never below 0.
  static int CalculateCurrentDifficulty(int n, int step);
  int GetTagCurrency(int currentLevel);
  int GetMedalCurrency(int currentLevel);
  // Reloads the game scene, whatever the index.
  void LoadScene(int index);
  void SetAppClosedLocation(::hc::AppClosedLocation location);
  void SetPreviousAppClosedLocation();
  void RateThisApp();
  void CloseLevelParent();
  void ResetMedalCounts();

  // Milestones of the analytics service: levels 5, 10, 15, 20, 30 ... 100.
  static bool IsLevelMilestone(int levelNumber);

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool IdleActive() const;
  void SendFrameRateStats();
  Routine HideBannerLater();
};

}  // namespace hc
