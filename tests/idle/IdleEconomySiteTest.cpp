#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/IdleEconomyController.h"
#include "idle/IdleEconomySite.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleTemplates.h"
#include "idle/RaisedWalker.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

IdleEconomyZone* ZoneOf(Scene& scene, int kind) {
  for (IdleEconomyZone* z : scene.FindObjectsOfType<IdleEconomyZone>(false))
    if (z->kind == kind) return z;
  return nullptr;
}

void Play(Engine& engine, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine.Step(1.f / 60.f);
}

// In the base itself: the avatar fills up at the monument's grid, empties at the bank, the
// barrack raises stickmen onto their places, and leaving stores the next run's start.
TEST(IdleEconomySite, TheAvatarCollectsAtTheGridConvertsAtTheBankAndTheBarrackRaisesTheRunsStart) {
  GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
  RegisterIdle();
  Engine engine;
  Preferences& prefs = engine.prefs();
  prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
  prefs.SetString(PrefConstants::CleanedBushes, "0,1,2,3,4,5,6,7");
  prefs.SetInt(PrefConstants::IdleBuildingLevel(7), 2);  // the statue: two layers of the grid
  prefs.SetInt(PrefConstants::IdleBuildingLevel(3), 1);  // the bank stands
  prefs.SetInt(PrefConstants::IdleBuildingLevel(0), 2);  // the barrack
  prefs.SetInt("upgrade0_level", 4);                     // three places to fill
  ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
  Play(engine, 0.1f);
  IdleEconomyController* economy = IdleEconomyController::Instance.Get();
  IdlePlayerController* player = IdlePlayerController::Instance.Get();
  ASSERT_NE(economy, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(economy->generator.StackLimit(), 18);
  EXPECT_TRUE(economy->converter.inputOn);

  Play(engine, 30.f);  // 2.5 s of delay, then an item every 3 s
  EXPECT_GE(economy->generator.index, 9);
  IdleEconomyZone* grid = ZoneOf(engine.scene(), 0);
  IdleEconomyZone* bank = ZoneOf(engine.scene(), 1);
  ASSERT_TRUE(grid && bank);
  auto standIn = [&](IdleEconomyZone* z) {
    const Vec3 at = z->transform().position();
    player->transform().SetPosition(Vec3(at.x, player->transform().position().y, at.z));
  };
  standIn(grid);
  Play(engine, 3.f);
  const int carried = player->stackController().itemAmount;
  EXPECT_GE(carried, 9) << "picked up at the collect pace";
  standIn(bank);
  Play(engine, 10.f);
  EXPECT_EQ(player->stackController().itemAmount, 0);
  EXPECT_EQ(economy->converter.earndedTotal, carried);
  EXPECT_EQ(prefs.GetInt(PrefConstants::GoldCounter), carried);

  Play(engine, 3 * 48.f + 1.f);  // the barrack at level 2 raises one every 48 s
  EXPECT_EQ(economy->breeder.stickmenSent, 3);
  economy->StoreProgress();
  EXPECT_EQ(prefs.GetInt("StickmanStartCount"), 4) << "three raised and the free stickman";
}

int Named(const GameObject& parent, const std::string& name) {
  int n = 0;
  for (Transform* c : parent.transform().children()) n += c->gameObject().name() == name ? 1 : 0;
  return n;
}

RaisedWalker* FirstWalker(const GameObject& parent, const std::string& name) {
  for (Transform* c : parent.transform().children())
    if (c->gameObject().name() == name) return c->gameObject().GetComponent<RaisedWalker>();
  return nullptr;
}

// The boss generator in the base: it breeds onto the boss places the boss upgrade opened, in the
// looks the places give, stops when they are full, and leaving stores the bosses by look.
TEST(IdleEconomySite, TheBossGeneratorFillsTheBossPlacesAndTheRunStartsWithThemByLook) {
  GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
  RegisterIdle();
  Engine engine;
  Preferences& prefs = engine.prefs();
  prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
  prefs.SetString(PrefConstants::CleanedBushes, "5");
  prefs.SetInt(PrefConstants::IdleBuildingLevel(5), 1);  // the boss generator: one every 50 s
  prefs.SetInt("upgrade2_level", 5);                     // two boss places: looks 2 and 0
  ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
  Play(engine, 0.1f);
  IdleEconomyController* economy = IdleEconomyController::Instance.Get();
  IdleEconomySite* site = engine.scene().FindObjectOfType<IdleEconomySite>();
  ASSERT_TRUE(economy && site && site->bossArea);
  ASSERT_EQ(economy->assembly.bosses.fillableSlots.size(), 2u);

  Play(engine, 49.f);
  EXPECT_EQ(economy->breeder.bossesSent, 0) << "the first boss takes the generator's whole time";
  Play(engine, 1.05f);
  EXPECT_EQ(economy->breeder.bossesSent, 1);
  // It comes out of the generator's door and runs to its place, where it stands.
  RaisedWalker* boss = FirstWalker(*site->bossArea, "RaisedBoss");
  ASSERT_NE(boss, nullptr);
  const Vec3 place = boss->target;
  EXPECT_GT(glm::length(boss->transform().localPosition() - place), 3.f) << "still on its way";
  EXPECT_TRUE(boss->animator->GetBool("isRun"));
  Play(engine, 3.f);
  EXPECT_TRUE(boss->arrived());
  EXPECT_LT(glm::length(boss->transform().localPosition() - place), 1e-3f);
  EXPECT_FALSE(boss->animator->GetBool("isRun"));
  Play(engine, 48.f);
  EXPECT_EQ(economy->breeder.bossesSent, 2);
  Play(engine, 120.f);
  EXPECT_EQ(economy->breeder.bossesSent, 2) << "no boss without a free place";
  EXPECT_EQ(Named(*site->bossArea, "RaisedBoss"), 2) << "both stand on their places in the base";
  EXPECT_EQ(economy->breeder.stickmenSent, 0) << "no barrack, no stickmen";

  economy->StoreProgress();
  EXPECT_EQ(prefs.GetInt(PrefConstants::BossStartCount(0), -1), 1);
  EXPECT_EQ(prefs.GetInt(PrefConstants::BossStartCount(1), -1), 0);
  EXPECT_EQ(prefs.GetInt(PrefConstants::BossStartCount(2), -1), 1);
  EXPECT_EQ(prefs.GetInt(PrefConstants::StickmanStartCount, -1), 1) << "only the free stickman";
}

}  // namespace
}  // namespace hc
