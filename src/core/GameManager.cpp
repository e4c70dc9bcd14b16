/*
 * Carries one game scene from loading to its result. Start settles the preferences, picks
 * `activeLevel` and has the level built; StartGame sets the crowd and the spawner going;
 * FinishGame or GameOver ends the run, and only a win moves the saved progress. `activeLevel`
 * counts from 0, while events and displayed texts use `activeLevel + 1`, and the saved
 * LevelCounter holds the index of the next level to play. The screens, army and spawner are looked
 * up in the scene through interfaces and skipped when absent. Remote values are checked before use
 * and replaced by a harmless default when they make no sense.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameScene.h"
#include "core/LaunchOptions.h"
#include "core/LevelController.h"
#include "core/ManagerLocator.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "core/StatsManager.h"
#include "core/TextParse.h"
#include "core/UIEventSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace hc {
namespace {

Preferences& Prefs() { return Engine::Get().prefs(); }
Scene& CurrentScene() { return Engine::Get().scene(); }

template <typename I>
I* FindInScene() {
  return CurrentScene().FindObjectOfType<I>(true);
}

// A reference that is unset or whose object is gone is passed over, so a scene may do without the
// buttons and containers switched here.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

// Starting state of a new player: no levels won, no gold, sound and vibration on, weapon 0 and
// character 0 selected, weapons 1 and 2 obtained. Writing LevelCounter is also what keeps Start
// from calling this again.
void GameManager::WriteFirstRunPreferences(Preferences& prefs) {
  prefs.SetInt(PrefConstants::LevelCounter, 0);
  prefs.SetInt(PrefConstants::GoldCounter, 0);
  prefs.SetInt(PrefConstants::Sound, 1);
  prefs.SetInt(PrefConstants::Vibration, 1);
  prefs.SetString(PrefConstants::WeaponItem(0), PrefConstants::ItemSelected);
  prefs.SetString(PrefConstants::WeaponItem(1), PrefConstants::ItemObtained);
  prefs.SetString(PrefConstants::WeaponItem(2), PrefConstants::ItemObtained);
  prefs.SetString(PrefConstants::CharacterItem(0), PrefConstants::ItemSelected);
}

void GameManager::Awake() {
  Instance = this;
  // Created only when the scene brings none, so there is not a second one beside it.
  if (!CurrentScene().FindObjectOfType<UIEventSystem>(true)) {
    GameObject* es = CurrentScene().CreateObject("EventSystem");
    es->AddComponent<UIEventSystem>();
  }
  earnedTag = 0;
}

// Brings the saved counter into 0 to `kMaxLevelCounter`: -3 plays as 0, and anything above the cap
// plays as the cap. Only the returned value is corrected; the stored one stays as it is.
int GameManager::ReadLevelCounter(Preferences& prefs) {
  const int stored = prefs.GetInt(PrefConstants::LevelCounter, 0);
  if (stored < 0) {
    Log::Warning("LevelCounter " + std::to_string(stored) + " is below 0; playing the first level");
    return 0;
  }
  if (stored > kMaxLevelCounter) {
    Log::Warning("LevelCounter " + std::to_string(stored) + " is above " + std::to_string(kMaxLevelCounter) +
                 "; playing level " + std::to_string(kMaxLevelCounter + 1));
    return kMaxLevelCounter;
  }
  return stored;
}

// With a manager this is the level being played, which may have been asked for on the command
// line; without one it is the saved counter held to its range, so a counter of 4 shows as 5. With
// no engine there are no preferences to read and the answer is 1.
int GameManager::ShownLevel() {
  if (const GameManager* gm = Instance.Get()) return gm->activeLevel + 1;
  if (!Engine::Exists()) return 1;
  return std::clamp(Prefs().GetInt(PrefConstants::LevelCounter, 0), 0, kMaxLevelCounter) + 1;
}

// The lower of saved progress and the level on screen. With a counter of 11 and level 3 asked for,
// it gives 3; with a counter of 2 and level 10 asked for, it also gives 3. Just after level 5 is
// won the counter is already 5, yet the answer stays 5 until `activeLevel` moves on.
int GameManager::ReachedLevel() {
  if (!Engine::Exists()) return 1;
  const int won = std::clamp(Prefs().GetInt(PrefConstants::LevelCounter, 0), 0, kMaxLevelCounter) + 1;
  return std::min(won, ShownLevel());
}

// The steps build on each other: the first-run values must exist before the counter is read, and
// `activeLevel` must be final before the loader gets it and before the upgrades are hidden for the
// first level.
void GameManager::Start() {
  Engine& engine = Engine::Get();
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  // 1. The developer console.
  if (remote && remote->isDebugConsoleActive) {
    isDebugConsoleRunning = true;
    Log::Info("Debug console started");
  }
  // 2. Frame rate. (The screen-dimming and asset-release requests have no counterpart here.)
  engine.time().targetFrameRate = 60;
  // 3. First run.
  Preferences& prefs = engine.prefs();
  // Tests for the key and not for a value of 0: a player who has not won yet also has 0, and
  // writing the first-run values again would wipe gold and items.
  if (!prefs.HasKey(PrefConstants::LevelCounter)) {
    WriteFirstRunPreferences(prefs);
    prefs.Save();
  }
  // 4. Money display.
  if (IUIManager* ui = FindInScene<IUIManager>()) ui->UpdateGoldText(false, 0, false, "", 0);
  // 5. Free upgrades of the start screen.
  prefs.SetInt(PrefConstants::FreeUpgradeReward(3), 0);
  prefs.SetInt(PrefConstants::FreeUpgradeReward(4), 0);
  prefs.SetInt(PrefConstants::FreeUpgradeReward(5), 0);
  // 6. The level.
  activeLevel = ReadLevelCounter(prefs);
  // Both overrides count from 1, so 7 gives an `activeLevel` of 6. The command line is applied
  // last and wins over the console.
  if (isDebugConsoleRunning && debugCustomLevel > 0) activeLevel = debugCustomLevel - 1;
  // A level asked for on the command line (a developer's or a test's choice) plays instead of the
  // saved one; the saved counter itself is left alone until the level is won.
  if (const int asked = LaunchOptions::Get().level; asked > 0) activeLevel = asked - 1;
  // 7. Build it.
  if (LevelController::instance && isGameScene) {
    if (ILevelLoader* loader = FindInScene<ILevelLoader>()) loader->StartLevel(activeLevel);
  }
  // 8. Upgrades are hidden on the first level or when switched off.
  if (activeLevel == 0 || (remote && !remote->upgradeAvailable)) {
    SetActive(upgradeContainer, false);
    SetActive(buttonShop, false);
    SetActive(buttonAds, false);
  }
  // 9. The idle base.
  if (IdleActive()) {
    ManagerLocator* locator = ManagerLocator::Instance.Get();
    if (IIdleAreaController* idle = locator ? locator->IdleArea() : nullptr) idleAreaPrefab = idle->CreateIdleArea();
    // PassIdleArea works for one start: it is cleared here and keeps the branch below from opening
    // the idle area this time. The next start goes by EnteredIdleArea again.
    if (prefs.GetInt(PrefConstants::PassIdleArea, 0) != 0) {
      prefs.SetInt(PrefConstants::PassIdleArea, 0);
    } else if (prefs.GetInt(PrefConstants::EnteredIdleArea, 0) == 1) {
      if (IUIManager* ui = FindInScene<IUIManager>()) ui->SetUICanvas(false);
      SetActive(idleAreaPrefab, true);
    }
  }
  // 10, 11.
  AppClosedLocation = ::hc::AppClosedLocation::tap_to_start;
  if (IUIManager* ui = FindInScene<IUIManager>()) ui->OpenRateUs();
}

bool GameManager::IdleActive() const {
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  return remote && remote->isIdleLevelEndActive;
}

// Expects a level number counted from 1, so callers add 1 to `activeLevel`.
bool GameManager::IsLevelMilestone(int levelNumber) {
  static constexpr int kMilestones[] = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  for (int m : kMilestones)
    if (m == levelNumber) return true;
  return false;
}

void GameManager::StartGame() {
  // A second tap while the run is going would start the crowd and the spawner twice.
  if (isPlaying) return;
  isPlaying = true;
  PreviousLocation = AppClosedLocation;
  // Inside this class the member AppClosedLocation hides the enum of the same name, hence the
  // `::hc::` in front of the type.
  AppClosedLocation = ::hc::AppClosedLocation::in_game;
  if (IUIManager* ui = FindInScene<IUIManager>()) ui->LevelStart();
  if (IColorWheelPanel* wheel = FindInScene<IColorWheelPanel>()) wheel->StopReminderPopupWait();
  textLevelCounter = "Level " + std::to_string(activeLevel + 1);
  SessionSignals::OnVibrate.Raise(VibrateTypes::Rigid);
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Start, activeLevel + 1);
  if (IArmy* army = FindInScene<IArmy>()) army->StartMovement();
  if (IEnemySpawner* spawner = CurrentScene().FindObjectOfType<IEnemySpawner>()) spawner->StartSpawn();
  // Runs as a routine, so the level text stays up for two more seconds without holding up the
  // start.
  StartRoutine(HideBannerLater());
  // Attribution milestones: the 11th, 21st, 31st, 41st and 51st level.
  if (activeLevel == 10 || activeLevel == 20 || activeLevel == 30 || activeLevel == 40 || activeLevel == 50) {
    // The tokens are keyed by `activeLevel`, counted from 0: the token for the 11th level sits
    // under key 10. A missing and an empty token are treated alike, with a warning and no event.
    auto it = attributionTokens.find(activeLevel);
    if (it != attributionTokens.end() && !it->second.empty())
      SessionSignals::OnAttributionEvent.Raise(it->second);
    else
      Log::Warning("No attribution token configured for the milestone at level " + std::to_string(activeLevel + 1));
  }
  if (IsLevelMilestone(activeLevel + 1))
    EventManager::Log("Level_" + std::to_string(activeLevel + 1), activeLevel + 1, {{"Count", 1}});
}

Routine GameManager::HideBannerLater() {
  co_await Wait(2.f);
  CloseLevelParent();
}

void GameManager::CloseLevelParent() { SetActive(levelTextParent, false); }

void GameManager::ResetMedalCounts() {
  Prefs().SetInt(PrefConstants::PlayerLeftMedalAmount, 0);
  Prefs().SetInt(PrefConstants::MedalLeftOnBulks, 0);
}

// Without a locator nothing happens. Without statistics the average passed on is 0, which
// SendFpsEvent drops.
void GameManager::SendFrameRateStats() {
  ManagerLocator* locator = ManagerLocator::Instance.Get();
  if (!locator) return;
  StatsManager* stats = locator->statsManager.Get();
  if (EventManager* events = locator->eventManager.Get())
    events->SendFpsEvent(activeLevel + 1, stats ? stats->GetAverageFps() : 0.f);
  if (stats) stats->SetSessionFPS();
}

void GameManager::FinishGame() {
  Preferences& prefs = Prefs();
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  isPlaying = false;
  // `remote` needs no check of its own here: IdleActive is true only when the remote config
  // manager exists.
  if (IdleActive() && remote->idleResetMedalActive) ResetMedalCounts();
  SendFrameRateStats();
  PreviousLocation = AppClosedLocation;
  AppClosedLocation = ::hc::AppClosedLocation::level_complete;
  if (IUIManager* ui = FindInScene<IUIManager>()) ui->LevelEnd();
  // Replaying an earlier level (one asked for on the command line or by the developer console)
  // never moves the saved progress back (a stored counter past the cap counts as the cap), and an
  // editor's play-test moves it neither way.
  const int saved = std::min(prefs.GetInt(PrefConstants::LevelCounter, 0), kMaxLevelCounter);
  // With 7 saved, winning level 8 (`activeLevel` 7) stores 8, while winning level 3 again leaves
  // 7. The counter is written before the Complete event is raised, so its listeners already read
  // the new progress.
  if (!LaunchOptions::Get().tryOut && saved < activeLevel + 1)
    prefs.SetInt(PrefConstants::LevelCounter, activeLevel + 1);
  SessionSignals::OnVibrate.Raise(VibrateTypes::Success);
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Complete, activeLevel + 1);
  if (IdleActive()) {
    earnedTag = GetTagCurrency(activeLevel + 1);
    earnedMedal = GetMedalCurrency(activeLevel + 1);
  }
  // Rewards 0 to 2 are cleared on a win, and 3 to 5 at each Start. With the idle base on, its own
  // rewards, keyed by name, go as well.
  for (int i = 0; i < 3; ++i) prefs.SetInt(PrefConstants::FreeUpgradeReward(i), 0);
  if (IdleActive()) {
    for (int i = 0; i < 6; ++i) prefs.SetInt(PrefConstants::FreeUpgradeReward(PrefConstants::UpgradeLevel(i)), 0);
    prefs.SetInt(PrefConstants::FreeUpgradeReward("troopgeneratespeed"), 0);
    prefs.SetInt(PrefConstants::FreeUpgradeReward("bossgeneratespeed"), 0);
  }
  prefs.Save();  // a won level must not be lost to a crash before the next save
}

// The saved counter is left alone, so the same level comes up at the next start unless another is
// asked for.
void GameManager::GameOver() {
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  isPlaying = false;
  if (IdleActive() && remote->idleResetMedalActive) ResetMedalCounts();
  PreviousLocation = AppClosedLocation;
  AppClosedLocation = ::hc::AppClosedLocation::level_failed;
  SendFrameRateStats();
  if (IUIManager* ui = FindInScene<IUIManager>()) ui->LevelFail();
  SessionSignals::OnVibrate.Raise(VibrateTypes::Fail);
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Fail, activeLevel + 1);
}

// Groups n in steps, with each multiple closing its group: for step 5, n from 0 to 5 gives 0, 6 to
// 10 gives 1, and 11 gives 2. For n = 0 the subtraction yields -1, which the last line lifts to 0.
// A step of 0 or less would break the division and gives 0.
int GameManager::CalculateCurrentDifficulty(int n, int step) {
  if (step <= 0) return 0;
  int i = n / step;
  if (n % step == 0) i -= 1;
  return i < 0 ? 0 : i;
}

// Difficulty follows the saved counter and not `activeLevel`, so a level asked for on the command
// line plays at the difficulty of the player's own progress. A counter of 7 picks entry 1, which
// in a list "1*1.5*2" is 1.5.
float GameManager::SetGameDifficultyFromRemote() {
  const int n = Prefs().GetInt(PrefConstants::LevelCounter, 0);
  const int i = CalculateCurrentDifficulty(n, 5);
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  // Read in place: every soldier, enemy and spawner asks when it starts.
  const std::string_view list = remote ? std::string_view(remote->gameDifficultyArrayV3) : std::string_view("1");
  const std::string_view entry = TextParse::Entry(list, '*', static_cast<size_t>(i));
  // Soldiers divide their fire interval by nothing and enemies their damage by it: a difficulty
  // that is not a positive number would have every soldier fire every frame, so both get 1.
  const auto v = TextParse::Float(entry);
  if (v && std::isfinite(*v) && *v > 0.f) {
    currentDifficulty = *v;
  } else {
    Log::Warning("Remote setting \"Game_Difficulty_Array_v3\": entry \"" + std::string(entry) + "\" is not " +
                 (v ? "above 0" : "a number") + "; difficulty 1");
    currentDifficulty = 1.f;
  }
  return currentDifficulty;
}

// Two remote lists are matched by index: the level ranges pick a position, and the amounts hold
// the reward range at that position. The reward is drawn at random from that range and reported
// once; unusable settings give 0 and a warning, with no event.
int GameManager::GetTagCurrency(int currentLevel) {
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  if (!remote || remote->idleTagRandomVariable.empty()) {
    Log::Warning("Remote setting \"idle_tag_random_variable\" is empty; no tag reward");
    return 0;
  }
  const auto& levels = remote->idleTagRandomLevel;
  const auto& amounts = remote->idleTagRandomVariable;
  // The last amount stands in when no level range matches: with three amounts that is index 2.
  size_t chosen = amounts.size() - 1;
  for (size_t j = 0; j < levels.size(); ++j) {
    auto range = TextParse::Range(levels[j]);
    if (!range) {
      Log::Warning("Remote setting \"idle_tag_random_level\": entry \"" + levels[j] + "\" is not a range a-b; skipped");
      continue;
    }
    // The upper end is excluded, so neighbouring ranges can share a number: level 5 falls outside
    // "1-5" and inside "5-10". The first match wins.
    if (range->first <= currentLevel && currentLevel < range->second) {
      chosen = j;
      break;
    }
  }
  // Possible when there are more level ranges than amounts, since a match takes its index from the
  // longer list.
  if (chosen >= amounts.size()) {
    Log::Warning("Remote setting \"idle_tag_random_variable\" has no entry " + std::to_string(chosen) +
                 "; no tag reward");
    return 0;
  }
  auto range = TextParse::Range(amounts[chosen]);
  if (!range || range->second < range->first || range->first < 0 || range->second > kMaxReward) {
    Log::Warning("Remote setting \"idle_tag_random_variable\": entry \"" + amounts[chosen] +
                 "\" is not a range min-max within 0-" + std::to_string(kMaxReward) + "; no tag reward");
    return 0;
  }
  const int amount = Random::Range(range->first, range->second + 1);
  ManagerLocator* locator = ManagerLocator::Instance.Get();
  // Without the component the same event goes out through the static Log, so the reward is
  // reported either way.
  if (EventManager* events = locator ? locator->eventManager.Get() : nullptr)
    events->SendIdleEarnedTag(amount);
  else
    EventManager::Log("idle_earned_tag", activeLevel + 1, {{"earned_tag", amount}});
  return amount;
}

// The level argument is not used. The reward is the number of soldiers left times the rate,
// rounded up: 25 soldiers at 0.3 make 7.5, so 8 medals. With no army in the scene the count is 0
// and so is the reward.
int GameManager::GetMedalCurrency(int) {
  RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  float rate = remote ? remote->idleMedalConversionRate : 1.f;
  if (!std::isfinite(rate) || rate < 0.f) {
    Log::Warning("Remote setting \"idle_medal_conversion_rate\" " + std::to_string(rate) + " is not 0 or more; rate 1");
    rate = 1.f;
  }
  IArmy* army = FindInScene<IArmy>();
  const int count = army ? army->CharacterCount() : 0;
  // In double and held to the reward cap: a rate of a billion would not fit an int.
  const double exact = std::ceil(static_cast<double>(rate) * static_cast<double>(std::max(count, 0)));
  if (exact > kMaxReward)
    Log::Warning("Remote setting \"idle_medal_conversion_rate\" " + std::to_string(rate) + " gives " +
                 std::to_string(exact) + " medals; held to " + std::to_string(kMaxReward));
  // The cap has to be applied before the cast, because converting a double that does not fit an
  // int is undefined behaviour.
  const int amount = static_cast<int>(std::min(exact, static_cast<double>(kMaxReward)));
  ManagerLocator* locator = ManagerLocator::Instance.Get();
  if (EventManager* events = locator ? locator->eventManager.Get() : nullptr)
    events->SendIdleEarnedMedal(amount);
  else
    EventManager::Log("idle_earned_medal", activeLevel + 1, {{"earned_medal", amount}});
  return amount;
}

// The argument is ignored; whatever number is passed, the game scene is loaded.
void GameManager::LoadScene(int) { CurrentScene().LoadScene(kGameSceneName); }

// Only one earlier location is remembered, so two calls in a row lose the one before the first.
void GameManager::SetAppClosedLocation(::hc::AppClosedLocation location) {
  PreviousLocation = AppClosedLocation;
  AppClosedLocation = location;
}

// PreviousLocation keeps its value, so calling this twice gives the same result as calling it
// once.
void GameManager::SetPreviousAppClosedLocation() { AppClosedLocation = PreviousLocation; }

void GameManager::RateThisApp() {
  if (Prefs().GetInt(PrefConstants::isRateShow, 0) != 1) Prefs().SetInt(PrefConstants::isRateShow, 1);
}

}  // namespace hc
