#include "app/lib/GameRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "airsupport/AirSupportButtonController.h"
#include "airsupport/AirSupportController.h"
#include "airsupport/AirSupportTemplates.h"
#include "app/lib/RunSummary.h"
#include "app/lib/SoldierLookMeshes.h"
#include "army/ArmyTemplates.h"
#include "army/CameraMovement.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "combat/CombatTemplates.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSummary.h"
#include "core/LevelController.h"
#include "core/PrefConstants.h"
#include "editor/EditorScene.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyTally.h"
#include "enemies/EnemyTemplates.h"
#include "enemies/SetPieceStats.h"
#include "finish/FinishTemplates.h"
#include "idle/IdleAutopilot.h"
#include "idle/IdleTemplates.h"
#include "level/LevelScene.h"
#include "obstacles/ObstacleTemplates.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "shop/ShopScene.h"
#include "ui/LoadingScreen.h"
#include "ui/MainInterface.h"
#include "ui/UIManager.h"
#include "ui/UpgradeController.h"

namespace hc::app {
namespace {

void ReportRun(RunReport& r) {
  if (nlohmann::json idle = IdleAutopilot::Summary(); !idle.is_null()) r.extra["idle"] = idle;
  GameManager* game = GameManager::Instance.Get();
  if (!game) return;
  r.level = GameManager::ShownLevel();
  const LevelSummary level = CurrentLevelSummary();
  r.levelId = level.hasLevel ? std::to_string(level.levelId) : "";
  if (LevelController* lc = LevelController::instance.Get()) {
    if (lc->isSuccess)
      r.result = "won";
    else if (lc->isFail)
      r.result = "lost";
  }
  const CharacterParent* crowd = CharacterParent::instance.Get();
  r.headCount = crowd ? crowd->characterCount : CharacterParent::LastRun().headCount;
  // Every ending but the stuck check's is a kill; the causes say which.
  const EnemyTally& tally = EnemyTally::Get();
  r.enemiesKilled = tally.Killed();
  nlohmann::json deaths = nlohmann::json::object();
  for (int i = 0; i < EnemyTally::kCauses; ++i) {
    const auto cause = static_cast<EnemyDeathCause>(i);
    deaths[EnemyTally::Name(cause)] = tally.deaths(cause);
  }
  r.extra["enemyDeaths"] = deaths;
  r.extra["enemiesReleased"] = tally.released();
  r.extra["itemsBuilt"] = level.itemsBuilt;
  r.extra["itemsSkipped"] = level.itemsSkipped;
  r.extra["roadLength"] = level.roadLength;
  r.extra["bends"] = level.bends;
  r.extra["spawners"] = level.spawners;
  r.extra["finishReached"] = CharacterParent::FinishReached();
  r.extra["arrivedCount"] = CharacterParent::ArrivedCount();
  // The weapon the crowd carries now (a pick-up on the road switches it).
  if (const CharacterParent* crowd = CharacterParent::instance.Get()) r.extra["crowdWeapon"] = crowd->activeGunIndex;
  // Soldiers that reached the finish and fell in its fight.
  r.extra["soldiersLostAtFinish"] =
      CharacterParent::FinishReached() ? std::max(0, CharacterParent::ArrivedCount() - r.headCount) : 0;
  r.extra["playing"] = game->isPlaying;
  // Between runs: the money, the six upgrade levels and the panel on screen.
  Preferences& prefs = Engine::Get().prefs();
  r.extra["money"] = prefs.GetInt(PrefConstants::GoldCounter, 0);
  nlohmann::json upgrades = nlohmann::json::array();
  for (int i = 0; i < UpgradeController::kUpgradeCount; ++i)
    upgrades.push_back(prefs.GetInt(UpgradeController::LevelKey(i), 1));
  r.extra["upgrades"] = upgrades;
  const UIManager* ui = UIManager::Instance.Get();
  r.extra["screen"] = LoadingScreen::IsShowing() ? std::string("loading")
                      : ui                       ? ui->CurrentScreen()
                                                 : std::string("none");
  AddSetPieceSummary(r.extra);
  // Air support: whether it is offered, its cool-down and what its button shows.
  if (const AirSupportController* air = AirSupportController::Instance.Get(); air && air->AirSupportOffered()) {
    const AirSupportButtonController* b = air->airSupportButtonController.Get();
    r.extra["airSupport"] = {
        {"level", air->currentUpgradeLevel},
        {"coolingDown", air->isTimerRunning},
        {"timeLeft", air->timeRemaining},
        {"strikeFlown", air->strikeFlown()},
        {"button", !b || !b->gameObject().activeInHierarchy() ? std::string("hidden")
                   : b->isLive                                ? std::string("ready")
                   : b->isRwOpen                              ? std::string("rewarded")
                   : b->timerText                             ? b->timerText->text
                                                              : std::string()},
    };
  }
  // What the shop and the colour screen put on the crowd and the enemies.
  const auto hex = [](const Color& c) {
    char text[8];
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return std::string(text);
  };
  nlohmann::json looks = nlohmann::json::object();
  looks["weapon"] = prefs.GetInt(PrefConstants::SelectedWeaponItem, 0);
  looks["look"] = prefs.GetInt(PrefConstants::SelectedCharacterItem, 0);
  std::string worn;
  if (crowd)
    for (const Ref<CharacterController>& c : crowd->charList)
      if (c)
        if (const MeshRenderer* mr = c->GetComponent<MeshRenderer>()) {
          worn = mr->mesh();
          break;
        }
  looks["crowdMesh"] = worn;
  // The model in the first soldier's hands, as the player sees it (empty while none is shown).
  std::string carried;
  if (crowd)
    for (const Ref<CharacterController>& c : crowd->charList)
      if (c) {
        for (const Gun& g : c->guns)
          if (const GameObject* m = g.gunObject.Get(); m && m->activeSelf())
            if (const MeshRenderer* mr = m->GetComponent<MeshRenderer>()) carried = mr->mesh();
        break;
      }
  looks["crowdGunMesh"] = carried;
  looks["troopColor"] = hex(Material::Get("Troop")->color());
  looks["enemyColor"] = hex(EnemyLinks::Get().enemyColor());
  r.extra["shop"] = looks;
}

}  // namespace

void RegisterGame() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSoldierLookMeshes();
  // Layer names first: templates look their layers up as they are built.
  GameLayers::NameLayers();
  AddGameScenePart("PhysicsLayers", [](Scene&) { GameLayers::ApplyCollisionMatrix(); });
  // The finish's templates before the level's stand-ins, which fill only what is still missing; the
  // level's loader and follower before every other scene part. The real templates registered after
  // the stand-ins replace them by name.
  RegisterFinishTemplates();
  RegisterLevelScene();
  RegisterMainInterface();
  RegisterLoadingScene();
  RegisterGameScene();
  RegisterArmyTemplates();
  RegisterCombat();
  RegisterEnemies();
  RegisterObstacles();
  RegisterServices();
  RegisterAirSupport();
  RegisterIdle();
  RegisterEditor();
  RegisterShop();
  // The crowd rides the path follower that the scene recipe created.
  AddGameScenePart("Crowd", [](Scene& scene) {
    // A new run counts its own kills.
    EnemyLinks::Get().deathEnemyCounter = 0;
    EnemyTally::Get().Reset();
    SetPieceStats::Reset();
    GameObject* follower = scene.Find("PathFollower");
    if (!follower) return;
    CharacterParent& crowd = BuildCrowd(scene, follower->transform());
    // The run camera follows the crowd's frame: the middle of the road where the crowd is, facing
    // the way the road runs, so both panels of a gate stay in view wherever the crowd steers.
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->fieldOfView = 60.f;
    auto* follow = cam->AddComponent<CameraMovement>();
    // Low behind the crowd and pitched gently: the road ahead up to the horizon and a band of sky,
    // so a gate is readable three to four seconds before the crowd reaches it.
    follow->upwardDistance = 9.5f;
    follow->forwardDistance = 13.f;
    follow->rotationXValue = 24.f;
    if (Transform* frame = crowd.transform().parent()) follow->characterT = &frame->gameObject();
  });
  RunSummary::SetProvider("game", ReportRun);
}

bool GameWaitsForStart() {
  const GameManager* game = GameManager::Instance.Get();
  const LevelController* lc = LevelController::instance.Get();
  return game && lc && game->gameObject().activeInHierarchy() && !game->isPlaying && !lc->isSuccess && !lc->isFail &&
         CharacterParent::instance && !LoadingScreen::IsShowing();
}

void TapToStart() {
  if (GameManager* game = GameManager::Instance.Get()) game->StartGame();
}

}  // namespace hc::app
