#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/GameContent.h"
#include "core/PrefConstants.h"
#include "idle/IdleEconomyController.h"
#include "idle/IdlePanel.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleTemplates.h"
#include "idle/NPCController.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Scene.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

void Play(Engine& engine, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine.Step(1.f / 60.f);
}

struct StandInTheBase : ::testing::Test {
  void SetUp() override {
    GameContent::SetRoot((fs::path(std::getenv("HC_SOURCE_DIR")) / "data").string());
    RegisterIdle();
    file = fs::temp_directory_path() / ("hc_stand_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    fs::remove(file);
    Preferences& prefs = engine.prefs();
    ASSERT_TRUE(prefs.Open(file.string()));
    prefs.SetInt(PrefConstants::IdleStarterGiven, 1);
    prefs.SetInt(PrefConstants::InfoPanelOpened, 1);
    prefs.SetString(PrefConstants::CleanedBushes, "0,1,2,3,4,5,6,7");
    prefs.SetInt(PrefConstants::IdleBuildingLevel(0), 1);  // the barrack stands, the bank does not
    prefs.SetInt(PrefConstants::GoldCounter, 120);
  }
  void TearDown() override {
    engine.prefs().Close();
    fs::remove(file);
  }
  void Load() {
    ASSERT_TRUE(engine.scene().LoadSceneNow(kIdleSceneName));
    Play(engine, 0.2f);
    player = IdlePlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    for (NPCController* s : engine.scene().FindObjectsOfType<NPCController>(true)) stands[s->upgradeData.name] = s;
    panel = engine.scene().FindObjectsOfType<IdlePanel>(true).front();
  }
  void WalkTo(const Vec3& at) {
    player->transform().SetPosition(Vec3(at.x, player->transform().position().y, at.z));
    Play(engine, 0.3f);
  }
  void WalkOnto(const std::string& stand) { WalkTo(stands.at(stand)->transform().position()); }
  void WalkOff() { WalkTo(player->transform().position() + Vec3(0.f, 0.f, -30.f)); }
  UIButton* Button(const char* name) {
    GameObject* go = engine.scene().Find(name);
    return go && go->activeInHierarchy() ? go->GetComponent<UIButton>() : nullptr;
  }
  fs::path file;
  Engine engine;
  IdlePlayerController* player = nullptr;
  IdlePanel* panel = nullptr;
  std::map<std::string, NPCController*> stands;
};

// Walking onto the barrack's stand opens its panel; the start-soldier upgrade is paid once with the
// money and raises the level the main menu sells, walking off and on again changes nothing, and
// the store holds both after a restart.
TEST_F(StandInTheBase, AStandPurchaseIsChargedOnceAndTheStoreKeepsIt) {
  Load();
  Preferences& prefs = engine.prefs();
  IdleEconomyController* economy = IdleEconomyController::Instance.Get();
  ASSERT_NE(economy, nullptr);
  const size_t places = economy->assembly.stickmen.fillableSlots.size();
  WalkOnto("AssemblyAreaNPC");
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->ActiveStand(), stands.at("AssemblyAreaNPC"));
  UIButton* buy = Button("StandBuy0");
  ASSERT_NE(buy, nullptr) << "120 covers the first start soldier (50)";
  EXPECT_EQ(buy->label, "50");
  buy->Click();
  EXPECT_EQ(prefs.GetInt(PrefConstants::GoldCounter), 70);
  EXPECT_EQ(prefs.GetInt(PrefConstants::UpgradeLevel(0)), 2);
  GameObject* counter = engine.scene().Find("IdleMoneyText");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->GetComponent<UIText>()->text, "70") << "the base's money counter follows";
  EXPECT_EQ(economy->assembly.stickmen.fillableSlots.size(), places + 1) << "a place for the barrack to fill";
  // The next level costs 150: the money button gives way to the rewarded one.
  EXPECT_EQ(Button("StandBuy0"), nullptr);
  EXPECT_NE(Button("StandAd0"), nullptr);
  buy->Click();  // a stale press of the hidden button
  EXPECT_EQ(prefs.GetInt(PrefConstants::GoldCounter), 70);
  EXPECT_EQ(prefs.GetInt(PrefConstants::UpgradeLevel(0)), 2);

  WalkOff();
  EXPECT_FALSE(panel->IsOpen());
  WalkOnto("AssemblyAreaNPC");
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(prefs.GetInt(PrefConstants::GoldCounter), 70) << "opening again charges nothing";

  // On disk as soon as it was bought, money and level together.
  Preferences reread;
  ASSERT_TRUE(reread.Open(file.string()));
  EXPECT_EQ(reread.GetInt(PrefConstants::GoldCounter), 70);
  EXPECT_EQ(reread.GetInt(PrefConstants::UpgradeLevel(0)), 2);
}

// Every stand works once its building stands, and opens with its rows: the barrack's stand starts
// out working here (the barrack stands), the others only after their building's first level.
TEST_F(StandInTheBase, EachStandOpensOnlyOnceItsBuildingStandsWithItsRows) {
  ASSERT_TRUE(engine.remoteSettings().LoadText(R"({"airsupport_active": true})", "test"));
  Load();
  struct Case {
    const char* stand;
    int building;
    size_t rows;
  };
  const Case cases[] = {{"AssemblyAreaNPC", 0, 2}, {"BankNPC", 3, 1}, {"HangarNPC", 4, 1}, {"BlacksmithNPC", 6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stand);
    NPCController* stand = stands.at(c.stand);
    if (c.building != 0) {
      EXPECT_FALSE(stand->Working());
      WalkOnto(c.stand);
      EXPECT_FALSE(panel->IsOpen()) << "no seller yet";
      WalkOff();
      stand->OnBuildingUpgraded(c.building, c.building, 1);
    }
    ASSERT_TRUE(stand->Working());
    WalkOnto(c.stand);
    ASSERT_TRUE(panel->IsOpen());
    for (size_t r = 0; r < IdlePanel::kRows; ++r) {
      GameObject* row = panel->rows[r].root.Get();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->activeSelf(), r < c.rows) << "row " << r;
    }
    WalkOff();
    EXPECT_FALSE(panel->IsOpen());
  }
}

}  // namespace
}  // namespace hc
