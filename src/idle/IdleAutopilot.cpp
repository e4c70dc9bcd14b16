#include "idle/IdleAutopilot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleEconomyController.h"
#include "idle/IdleEconomySite.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePlayerController.h"
#include "idle/LevelEndIdleMoneySlot.h"
#include "idle/MedalPile.h"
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
  if (GameObject* info = scene.Find("IdleInfoGotIt"); info && info->activeInHierarchy())
    if (UIButton* got = info->GetComponent<UIButton>()) got->Click();
  if (player->chopping) {
    Release(router);
    return true;
  }
  const Vec3 at = player->transform().position();
  StackController& stack = player->stackController();
  Vec3 target(0.f);
  bool have = false, standStill = false;
  // 1. Carrying: the open zone nearest to opening.
  if (!stack.IsEmpty()) {
    int best = INT_MAX;
    for (const auto& b : map->upgraderBuildings) {
      const IdleBuildingSite* site = b.Get();
      const LevelEndIdleMoneySlot* zone = site ? site->zone.Get() : nullptr;
      if (!zone || !site->gameObject().activeInHierarchy() || zone->locked) continue;
      const int left = zone->unlockPrice - zone->proggression;
      if (left > 0 && left < best) {
        best = left;
        target = zone->transform().position();
        have = standStill = true;
      }
    }
  }
  // 1b. Every other load goes to the bank once it stands (tags for the stands and upgrades).
  IdleEconomyController* economy = IdleEconomyController::Instance.Get();
  auto zoneAt = [&](int kind, Vec3& out) {
    for (IdleEconomyZone* z : scene.FindObjectsOfType<IdleEconomyZone>(false))
      if (z->kind == kind) {
        out = z->transform().position();
        return true;
      }
    return false;
  };
  if (stack.IsEmpty()) bankTurn_ = !bankTurn_;
  if (!stack.IsEmpty() && economy && economy->converter.inputOn && (bankTurn_ || !have)) {
    Vec3 bank(0.f);
    if (zoneAt(1, bank)) {
      target = bank;
      have = standStill = true;
    }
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
  // 3. Nothing to pay into or pick up: the next bush plot (lowest id first).
  if (!have) {
    int lowest = INT_MAX;
    for (BushAreaController* p : scene.FindObjectsOfType<BushAreaController>(false))
      if (!p->disabledForVisit && p->actualBuildingID < lowest) {
        lowest = p->actualBuildingID;
        target = p->transform().position();
        have = true;
      }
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
                   {"medalsLoose", prefs.GetInt(PrefConstants::IdleLooseMedals, 0)}};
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
  j["runStart"] = {
      {"stickmen", prefs.GetInt(PrefConstants::StickmanStartCount, 1)},
      {"bosses", prefs.GetInt(PrefConstants::BossStartCount(0), 0) + prefs.GetInt(PrefConstants::BossStartCount(1), 0) +
                     prefs.GetInt(PrefConstants::BossStartCount(2), 0)}};
  return j;
}

}  // namespace hc
