#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleAutopilot.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleMapController.h"
#include "idle/IdleTemplates.h"
#include "idle/LevelEndIdleMoneySlot.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// A small base one level short of its first phase's cap everywhere, with five medals a level and
// enough of them on the pile: the autopilot pays every building up, takes the offer and passes the
// phase, after which the capped buildings ask for their next level again.
TEST(IdleAutopilot, ItRaisesEveryBuildingToTheCapAndPassesThePhase) {
  GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
  RegisterIdle();
  Engine engine;
  ASSERT_TRUE(engine.remoteSettings().LoadText(R"({"idle_building_upgrade_price": "5*5*5*7"})", "test"));
  Preferences& prefs = engine.prefs();
  prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
  prefs.SetInt(PrefConstants::InfoPanelOpened, 1);
  prefs.SetInt(PrefConstants::BuiltBarrack, 1);
  prefs.SetInt(PrefConstants::CompletedTutorial2, 1);
  prefs.SetString(PrefConstants::CleanedBushes, "0,1,2,3,4,5,6,7");
  for (int t = 0; t < kIdleBuildingTypeCount; ++t) prefs.SetInt(PrefConstants::IdleBuildingLevel(t), 2);
  prefs.SetInt(PrefConstants::MedalLeftOnBulks, 5 * kIdleBuildingTypeCount);
  ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
  IdleAreaController* area = IdleAreaController::Instance.Get();
  IdleMapController* map = IdleMapController::Instance.Get();
  ASSERT_TRUE(area && map);
  ASSERT_EQ(area->GetCurrentMap()->neededUpgradeLevel, 3);

  UIEventRouter router(engine.scene());
  IdleAutopilot pilot;
  const float dt = 1.f / 60.f;
  for (int frame = 0; frame < 60 * 240 && area->currentMap == 0; ++frame) {
    pilot.Play(engine.scene(), router, dt);
    engine.Step(dt);
  }
  EXPECT_EQ(prefs.GetInt(PrefConstants::MAP_COUNT), 1) << IdleAutopilot::Summary().dump();
  for (const auto& b : map->upgraderBuildings) {
    const IdleBuildingSite* site = b.Get();
    ASSERT_NE(site, nullptr);
    SCOPED_TRACE(IdleBuildingName(site->type));
    EXPECT_EQ(site->level, 3);
    EXPECT_FALSE(site->IsMaxLevel()) << "the next phase caps at 6";
    const LevelEndIdleMoneySlot* zone = site->zone.Get();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->locked);
    EXPECT_EQ(zone->unlockPrice, 7) << "the price of level 3";
  }
  EXPECT_EQ(IdleAutopilot::Summary()["phase"], 1);
}

}  // namespace
}  // namespace hc
