#include "idle/IdleAutopilot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleEconomyController.h"
#include "idle/IdleEconomySite.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePlayerController.h"
#include "idle/LevelEndIdleMoneySlot.h"
#include "idle/MedalPile.h"
#include "idle/NPCController.h"
#include "idle/SlotCurrency.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventRouter.h"

namespace hc {
namespace {

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Presses a shown button by its object's name, as a tap would; false when it is not there.
bool Press(Scene& scene, const char* name) {
  GameObject* go = scene.Find(name);
  if (!go || !go->activeInHierarchy()) return false;
  UIButton* b = go->GetComponent<UIButton>();
  if (!b || !b->interactable) return false;
  b->Click();
  return true;
}

// The building kinds the autopilot opens and raises first: the monument's grid feeds everything
// else, the bank turns its items into money for the stands.
int Priority(IdleBuildingType type) {
  switch (type) {
    case IdleBuildingType::Statue:
      return 0;
    case IdleBuildingType::Bank:
      return 1;
    default:
      return 2;
  }
}

// A stand with an upgrade the money covers now.
bool Affordable(const NPCController& stand, const Preferences& prefs) {
  if (!stand.Working()) return false;
  const int money = prefs.GetInt(PrefConstants::GoldCounter, 0);
  for (const NPCUpgrade& u : stand.upgradeData.npcUpgrades)
    if (!u.IsMaxLevel(prefs) && money >= u.GetUpgradePrice(prefs)) return true;
  return false;
}

}  // namespace

void IdleAutopilot::Release(UIEventRouter& router) {
  if (held_) router.PointerUp(base_);
  held_ = false;
}

bool IdleAutopilot::Play(Scene& scene, UIEventRouter& router, float) {
  IdlePlayerController* player = IdlePlayerController::Instance.Get();
  IdleMapController* map = IdleMapController::Instance.Get();
  if (!player || !map || !player->gameObject().activeInHierarchy()) {
    Release(router);
    return false;
  }
  // The first visit's info panel: read and closed, as a player would.
  Press(scene, "IdleInfoGotIt");
  // A passable phase is passed; at a stand, what the money covers is bought (one a frame).
  Press(scene, "PhaseContinue");
  if (!Press(scene, "StandBuy0")) Press(scene, "StandBuy1");
  // The avatar stands still while it chops and while the survivors cross: the finger comes off, so
  // the joystick sees a fresh touch when it is back.
  const ControllerMedalTransition* crossing = ControllerMedalTransition::Instance.Get();
  if (player->chopping || (crossing && crossing->Running())) {
    Release(router);
    return true;
  }
  const Vec3 at = player->transform().position();
  StackController& stack = player->stackController();
  Vec3 target(0.f);
  bool have = false, standStill = false;
  Preferences& prefs = Engine::Get().prefs();
  // The plot to chop next: the grid's and the bank's first, then lowest id first.
  BushAreaController* nextPlot = nullptr;
  std::pair<int, int> plotRank{INT_MAX, INT_MAX};
  int coveredFirst = INT_MAX;  // the kind that comes first still under bushes, choppable or not yet
  for (BushAreaController* p : scene.FindObjectsOfType<BushAreaController>(false)) {
    const std::pair<int, int> rank{Priority(static_cast<IdleBuildingType>(p->actualBuildingID)), p->actualBuildingID};
    coveredFirst = std::min(coveredFirst, rank.first);
    if (!p->disabledForVisit && rank < plotRank) {
      plotRank = rank;
      nextPlot = p;
    }
  }
  IdleEconomyController* economy = IdleEconomyController::Instance.Get();
  auto zoneAt = [&](int kind, Vec3& out) {
    for (IdleEconomyZone* z : scene.FindObjectsOfType<IdleEconomyZone>(false))
      if (z->kind == kind) {
        out = z->transform().position();
        return true;
      }
    return false;
  };
  // 0. Standing at the pile or the grid with room on the back: filled up before going on (at the
  // grid, waiting for what it is making beats a walk with a part load).
  const bool room = stack.itemAmount < stack.stackUpLimit;
  if (room) {
    Vec3 grid(0.f);
    const bool gridGives = economy && (economy->generator.index > 0 || economy->generator.isGenerating);
    if (gridGives && zoneAt(0, grid) && FlatDistance(at, grid) < 8.f) {
      target = grid;
      have = standStill = true;
    }
    for (MedalPile* p : scene.FindObjectsOfType<MedalPile>(false))
      if (!have && p->Count() > 0 && FlatDistance(at, p->transform().position()) < 6.f) {
        target = p->transform().position();
        have = standStill = true;
      }
  }
  const bool filling = have;
  // 1. Carrying: the open zone of the kind that comes first, then the one nearest to opening; but
  // while a building of a kind that comes before it is still under bushes, the plots are chopped
  // first (the first visits open them one by one).
  if (!have && !stack.IsEmpty()) {
    std::pair<int, int> best{INT_MAX, INT_MAX};
    for (const auto& b : map->upgraderBuildings) {
      const IdleBuildingSite* site = b.Get();
      const LevelEndIdleMoneySlot* zone = site ? site->zone.Get() : nullptr;
      if (!zone || !site->gameObject().activeInHierarchy() || zone->locked) continue;
      const int left = zone->unlockPrice - zone->proggression;
      if (const std::pair<int, int> rank{Priority(site->type), left}; left > 0 && rank < best) {
        best = rank;
        target = zone->transform().position();
        have = standStill = true;
      }
    }
    if (nextPlot && coveredFirst < best.first) {
      target = nextPlot->transform().position();
      have = true;
      standStill = false;
    }
  }
  // 1b. Every third load goes to the bank once it stands (money for the stands); the others raise
  // the buildings.
  if (stack.IsEmpty() && !wasEmpty_) ++loads_;
  wasEmpty_ = stack.IsEmpty();
  const bool bankTurn = loads_ % 3 == 2;
  if (!filling && !stack.IsEmpty() && economy && economy->converter.inputOn && (bankTurn || !have)) {
    Vec3 bank(0.f);
    if (zoneAt(1, bank)) {
      target = bank;
      have = standStill = true;
    }
  }
  // 1c. Nothing carried and money to spend: the stand that sells something affordable.
  if (!have && stack.IsEmpty())
    for (NPCController* stand : scene.FindObjectsOfType<NPCController>(false))
      if (Affordable(*stand, prefs)) {
        target = stand->transform().position();
        have = standStill = true;
        break;
      }
  // 2. Room on the back: the monument's grid, the pile, then loose medals.
  if (!have && stack.itemAmount < stack.stackUpLimit && economy && economy->generator.index > 0) {
    Vec3 grid(0.f);
    if (zoneAt(0, grid)) {
      target = grid;
      have = standStill = true;
    }
  }
  if (!have && stack.itemAmount < stack.stackUpLimit) {
    for (MedalPile* p : scene.FindObjectsOfType<MedalPile>(false))
      if (p->Count() > 0) {
        target = p->transform().position();
        have = standStill = true;
        break;
      }
    if (!have) {
      float nearest = std::numeric_limits<float>::max();
      for (SlotCurrency* c : scene.FindObjectsOfType<SlotCurrency>(false)) {
        const Collider* col = c->col.Get();
        if (!col || !col->enabled() || c->flying()) continue;
        if (const float d = FlatDistance(at, c->transform().position()); d < nearest) {
          nearest = d;
          target = c->transform().position();
          have = true;
        }
      }
    }
  }
  // 3. Nothing to pay into or pick up: the next bush plot.
  if (!have && nextPlot) {
    target = nextPlot->transform().position();
    have = true;
  }
  if (!have || (standStill && FlatDistance(at, target) < 2.f)) {
    Release(router);
    return true;
  }
  Vec3 next = target;
  const std::vector<Vec3> path = map->PathTo(Vec3(at.x, at.y - 3.5f, at.z), Vec3(target.x, at.y - 3.5f, target.z));
  for (const Vec3& c : path)
    if (FlatDistance(at, c) > 1.5f) {
      next = c;
      break;
    }
  Vec2 dir(next.x - at.x, next.z - at.z);
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len < 1e-3f) {
    Release(router);
    return true;
  }
  dir /= len;
  const Vec2 screen = router.screenSize();
  if (!held_) {
    base_ = Vec2(screen.x * 0.78f, screen.y * 0.3f);  // clear of the avatar in the middle
    router.PointerDown(base_);
    held_ = true;
  }
  router.PointerMove(base_ + dir * (screen.y * 0.12f));
  return true;
}

nlohmann::json IdleAutopilot::Summary() {
  IdleAreaController* area = IdleAreaController::Instance.Get();
  if (!area || !area->Area()) return nullptr;
  nlohmann::json j;
  const IdleMap* map = area->GetCurrentMap();
  j["phase"] = map ? map->mapIndex : 0;
  const IdleMapController* controller = IdleMapController::Instance.Get();
  j["buildingsOpen"] = controller ? controller->BuildingsOpen() : 0;
  j["entered"] = area->Area()->activeInHierarchy();
  const IdlePlayerController* player = IdlePlayerController::Instance.Get();
  Preferences& prefs = Engine::Get().prefs();
  j["stack"] = player ? const_cast<IdlePlayerController*>(player)->stackController().itemAmount
                      : prefs.GetInt(PrefConstants::PlayerLeftMedalAmount, 0);
  if (player && player->gameObject().activeInHierarchy()) {
    const Vec3 local = player->transform().localPosition();
    j["avatar"] = {std::round(local.x * 10.f) / 10.f, std::round(local.z * 10.f) / 10.f};
  }
  j["currency"] = {{"money", prefs.GetInt(PrefConstants::GoldCounter, 0)},
                   {"medalsCarried", prefs.GetInt(PrefConstants::PlayerLeftMedalAmount, 0)},
                   {"medalsOnPile", prefs.GetInt(PrefConstants::MedalLeftOnBulks, 0)},
                   {"medalsLoose", prefs.GetInt(PrefConstants::IdleLooseMedals, 0)},
                   {"itemsGenerated", prefs.GetInt(PrefConstants::IdleItemsGenerated, 0)},
                   {"itemsBanked", prefs.GetInt(PrefConstants::IdleItemsBanked, 0)}};
  const std::string cleaned = prefs.GetString(PrefConstants::CleanedBushes, "");
  j["plotsChopped"] = cleaned.empty() ? 0 : static_cast<int>(std::count(cleaned.begin(), cleaned.end(), ',')) + 1;
  // From what is stored, so the figures hold whether or not the base is shown.
  nlohmann::json buildings = nlohmann::json::array();
  for (int t = 0; t < kIdleBuildingTypeCount; ++t) {
    const auto type = static_cast<IdleBuildingType>(t);
    const LevelEndIdleMoneySlot* z = nullptr;
    if (controller && t < static_cast<int>(controller->upgraderBuildings.size()))
      if (const IdleBuildingSite* s = controller->upgraderBuildings[static_cast<size_t>(t)].Get())
        z = s->gameObject().activeInHierarchy() ? s->zone.Get() : nullptr;
    buildings.push_back({{"type", IdleBuildingName(type)},
                         {"level", prefs.GetInt(PrefConstants::IdleBuildingLevel(t), 0)},
                         {"paid", prefs.GetInt(LevelEndIdleSlot::ProgressKey(IdleBuildingSite::kProgressKey, type), 0)},
                         {"zonePaid", z ? z->proggression : 0}});
  }
  j["buildings"] = buildings;
  // What the base raised and earned this visit, and the next run's start as stored.
  if (const IdleEconomyController* e = IdleEconomyController::Instance.Get()) {
    j["stickmenRaised"] = e->breeder.stickmenSent;
    j["bossesRaised"] = e->breeder.bossesSent;
    j["gridItems"] = e->generator.index;
    j["tagsEarned"] = e->converter.earndedTotal;
  }
  // The army's upgrades as stored (the stands and the start screen raise the same levels).
  nlohmann::json upgrades = nlohmann::json::array();
  for (int i = 0; i < 6; ++i) upgrades.push_back(prefs.GetInt(PrefConstants::UpgradeLevel(i), 1));
  j["armyUpgrades"] = upgrades;
  // The last crossing of the survivors into the base this session.
  if (area->crossings > 0) {
    const IdleAreaController::Crossing& c = area->lastCrossing;
    j["crossing"] = {{"entries", area->crossings}, {"survivors", c.survivors}, {"crossed", c.crossed},
                     {"burst", c.burst},           {"medals", c.medals},       {"medalsLanded", c.medalsLanded}};
  }
  j["runStart"] = {
      {"stickmen", prefs.GetInt(PrefConstants::StickmanStartCount, 1)},
      {"bosses", prefs.GetInt(PrefConstants::BossStartCount(0), 0) + prefs.GetInt(PrefConstants::BossStartCount(1), 0) +
                     prefs.GetInt(PrefConstants::BossStartCount(2), 0)}};
  return j;
}

}  // namespace hc
