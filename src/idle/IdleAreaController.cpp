/*
 * Tracks the current phase of the idle base, credits medals to its pile and switches the base on.
 * BeginEntry starts the EntryFade routine, which darkens the screen, calls SetStartIdleArea,
 * starts the crossing and brightens the screen again; SetStartIdleArea also works alone, without
 * the fade. GiveMedals gathers what is due into the stored pile and zeroes the game manager's
 * earnedMedal, so the routine has to read that number for the crossing beforehand.
 */
#include "idle/IdleAreaController.h"

#include <algorithm>
#include <climits>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "idle/BushAreaController.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/IdleGameData.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleRemotes.h"
#include "idle/IdleStore.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/UIImage.h"

namespace hc {

std::string IdleAreaController::PhaseFolder() { return GameContent::Path("GameData/IdlePhases"); }

void IdleAreaController::Awake() {
  if (Instance && Instance.Get() != this) {
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  Instance = this;
  gameObject().DontDestroyOnLoad();
  if (!idleRemotes) idleRemotes = gameObject().GetComponent<IdleRemotes>();
  idleMaps = IdleMap::LoadAll(PhaseFolder());
  if (const IdleRemotes* r = idleRemotes.Get())
    for (IdleMap& m : idleMaps) m.OnIdleRemotesInitilized(*r);
  currentMap = IdleStore::ReadInt(Engine::Get().prefs(), PrefConstants::MAP_COUNT, 0, 1000, 0);
}

void IdleAreaController::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the surviving
  // instance.
  if (Instance.Get() == this) Instance = nullptr;
}

GameObject* IdleAreaController::CreateIdleArea() {
  GameObject* go = gameObject().scene().Instantiate(kAreaTemplate, Vec3(0.f, 0.f, kAreaZ), Quat(1, 0, 0, 0), nullptr);
  area = Ref<GameObject>(go);
  return go;
}

// The base built by CreateIdleArea comes first, then the game manager's; with neither the result
// is null and BeginEntry does nothing.
GameObject* IdleAreaController::Area() const {
  if (GameObject* a = area.Get()) return a;
  if (const GameManager* gm = GameManager::Instance.Get()) return gm->idleAreaPrefab.Get();
  return nullptr;
}

const IdleMap* IdleAreaController::GetCurrentMap() {
  if (idleMaps.empty() || currentMap < 0) return nullptr;
  // Passing the last of 5 maps makes the index 5; it is pulled back to 4 here, in memory only, so
  // the stored number can stay past the end.
  if (currentMap >= static_cast<int>(idleMaps.size())) currentMap = static_cast<int>(idleMaps.size()) - 1;
  return &idleMaps[static_cast<size_t>(currentMap)];
}

void IdleAreaController::PassCurrentMap() {
  currentMap += 1;
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::MAP_COUNT, currentMap);
  prefs.Save();
  // Listeners get the map that is now current, not the one just passed, and the new index is
  // already saved.
  if (const IdleMap* map = GetCurrentMap()) OnMapPassed.Raise(*map);
}

int IdleAreaController::GetNeededLevel() const {
  if (idleMaps.empty()) return 0;
  // Clamps a copy, so unlike GetCurrentMap it leaves currentMap alone.
  return idleMaps[static_cast<size_t>(std::clamp(currentMap, 0, static_cast<int>(idleMaps.size()) - 1))]
      .neededGameLevel;
}

void IdleAreaController::GiveMedals() {
  // The medals a won run brought, and once the welcome pile, land on the base's pile; written in one
  // commit with the flag that says they were given.
  Preferences& prefs = Engine::Get().prefs();
  // Half the int range leaves room for the additions below before the sum is capped again at the
  // end.
  int pile = IdleStore::ReadInt(prefs, PrefConstants::MedalLeftOnBulks, 0, INT_MAX / 2, 0);
  // A chop cut short by a crash: the plot counts as chopped and the medals it still owed go on the
  // pile.
  if (const int id = IdleStore::ReadInt(prefs, PrefConstants::IdleChopping, -1, 1000, -1); id >= 0) {
    const int given =
        IdleStore::ReadInt(prefs, PrefConstants::IdleChopRewards, 0, IdlePlayerController::kChopReward, 0);
    // Only the part not yet given is added: with a reward of 10 and 4 given, 6. Setting
    // IdleChopping to -1 below keeps the next entry from adding it again.
    pile += IdlePlayerController::kChopReward - given;
    BushAreaController::MarkCleaned(prefs, id);
    prefs.SetInt(PrefConstants::IdleChopping, -1);
    Log::Info("Idle base: the chop of plot " + std::to_string(id) + " was cut short; finished now");
  }
  if (prefs.GetInt(PrefConstants::IdleStarterGiven, 0) != 1) {
    pile += IdleGameData{}.starterMedals;
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
  }
  if (GameManager* gm = GameManager::Instance.Get(); gm && gm->earnedMedal > 0) {
    pile += gm->earnedMedal;
    // Cleared so that a second entry does not credit the same medals twice.
    gm->earnedMedal = 0;
  }
  prefs.SetInt(PrefConstants::MedalLeftOnBulks, std::min(pile, INT_MAX / 2));
  prefs.Save();
}

void IdleAreaController::SetStartIdleArea() {
  Preferences& prefs = Engine::Get().prefs();
  if (prefs.GetInt(PrefConstants::EnteredIdleArea, 0) == 0) prefs.SetInt(PrefConstants::EnteredIdleArea, 1);
  // The save in here also covers the entry flag set above, and the pile is complete before the
  // base is activated.
  GiveMedals();
  // The run's interface steps aside while the base is shown.
  if (IUIManager* ui = gameObject().scene().FindObjectOfType<IUIManager>(true)) ui->SetUICanvas(false);
  if (GameObject* a = Area()) a->SetActive(true);
}

void IdleAreaController::BeginEntry() {
  if (entering_ || !Area()) return;
  entering_ = true;
  StartRoutine(EntryFade());
}

Routine IdleAreaController::EntryFade() {
  UIImage* image = transitionImage.Get();
  // Looks the image up at each step, since it may be gone after a wait; with no image the waits
  // and the entry still go on.
  auto alpha = [this](float a) {
    if (UIImage* i = transitionImage.Get()) i->color.a = a;
  };
  if (image) {
    image->gameObject().SetActive(true);
    alpha(0.f);
  }
  for (float t = 0.f; t < 0.6f; t += 0.05f) {
    alpha(t / 0.6f);
    co_await WaitRealtime(0.05f);
  }
  alpha(1.f);
  // What the run brought, before the base takes the medals onto its pile.
  const LevelController* level = LevelController::instance.Get();
  const int survivors = level ? level->transitionCharCount : 0;
  const GameManager* gm = GameManager::Instance.Get();
  const int medals = gm ? std::max(gm->earnedMedal, 0) : 0;
  const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  const int cap = remote ? remote->idleMaxTransitionCount : 15;
  SetStartIdleArea();
  if (ControllerMedalTransition* crossing = ControllerMedalTransition::Instance.Get())
    crossing->SetBridgeMovement(cap, survivors, medals);
  co_await WaitRealtime(0.1f);
  for (float t = 0.f; t < 0.5f; t += 0.05f) {
    alpha(1.f - t / 0.5f);
    co_await WaitRealtime(0.05f);
  }
  alpha(0.f);
  if (UIImage* i = transitionImage.Get()) i->gameObject().SetActive(false);
  // Cleared last, so BeginEntry ignores further calls through both halves of the fade.
  entering_ = false;
}

}  // namespace hc
