#include <gtest/gtest.h>

#include "idle/IdleEconomyController.h"
#include "idle/IdleEconomyFixture.h"
#include "idle/IdleUpgradePanel.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc::test {
namespace {

// Ten game minutes in the base: the monument fills, the avatar carries its items to the bank, the
// barrack raises stickmen, and leaving stores the run's start.
TEST(IdleEconomyController, TenMinutesInTheBaseEarnTagsRaiseStickmenAndStoreTheRunsStart) {
  Engine engine;
  Preferences& prefs = engine.prefs();
  prefs.SetInt("upgrade0_level", 6);  // five places besides the free stickman's
  GameObject* go = engine.scene().CreateObject("Economy");
  auto* economy = go->AddComponent<IdleEconomyController>();
  economy->breeder.stickmanGenerationTimes = {50, 40};
  CountingCarrier carrier;
  economy->carrier = &carrier;
  economy->OnBuildingUpgraded(7, 0, 2, true);  // the monument at level 2: two layers
  economy->OnBuildingUpgraded(3, 0, 1, true);  // the bank stands
  engine.Step(1 / 60.f);
  prefs.SetInt("manpower10", 2);
  economy->OnBuildingUpgraded(0, 0, 2, false);
  economy->OnBuildingUpgraded(0, 0, 1, false);  // first built: breeding starts at the level's time

  for (int i = 0; i < 600 * 60; ++i) {
    // Half a minute at the monument, then half a minute at the bank.
    const bool atMonument = (i / (30 * 60)) % 2 == 0;
    economy->avatarAtGenerator = atMonument;
    economy->avatarAtBank = !atMonument;
    engine.Step(1 / 60.f);
  }
  EXPECT_GT(economy->converter.earndedTotal, 100) << "one item per 3 s for ten minutes, converted";
  EXPECT_EQ(prefs.GetInt("GoldCounter"), economy->converter.earndedTotal);
  EXPECT_EQ(economy->breeder.stickmenSent, 5) << "the area is full";
  EXPECT_EQ(prefs.GetInt("StickmanStartCount"), 6) << "stored as they are sent";

  // A start-soldier upgrade bought at a stand: a place more, and breeding goes on.
  prefs.SetInt("upgrade0_level", 7);
  IdleUpgradePanel::OnAssemblyUpgrade.Raise(false);
  for (int i = 0; i < 60 * 60; ++i) engine.Step(1 / 60.f);
  EXPECT_EQ(economy->breeder.stickmenSent, 6);

  go->SetActive(false);
  EXPECT_EQ(prefs.GetInt("StickmanStartCount"), 7);
  EXPECT_EQ(prefs.GetInt("CurrencyGeneratedCount"), economy->generator.index);
}

}  // namespace
}  // namespace hc::test
