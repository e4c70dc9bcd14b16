#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/lib/Options.h"
#include "app/lib/Runner.h"
#include "core/GameMeshes.h"

namespace hc::app {
namespace {

namespace fs = std::filesystem;

// Cheap colours and looks, the colour screen from level 2 after one advertisement.
const char* const kRemote =
    R"({"stickman_coloring_activation_lvl_V2": "2", "stickman_coloring_rw": 1,
        "stickman_coloring_prices": "20*20*20*20*20*20*20*20", "Random_Unlock_Cost_v2": "30*10"})";

// Win level 1 for money, paint the troops and the enemies on the colour screen (its reminder
// opens it on level 2), win a look in the shop and start level 2 wearing it.
const char* const kShopping = R"(# win level 1 and take the plain reward
{"at": 0.5, "tap": "TouchPanel"}
{"at": 1, "tap": "buttonCloseGunUpgrade", "wait": 120}
{"at": 1, "tap": "buttonLevelEarnGet", "wait": 10}
# level 2: the colour offer comes by itself; one advertisement opens the colour screen
{"at": 1, "tap": "ColorOfferWatch", "wait": 10}
{"at": 1, "tap": "ColorTroop2", "wait": 40}
{"at": 1, "tap": "ColorEnemy3"}
{"at": 1, "tap": "ColorWheelClose"}
# the shop: free money for an advertisement, then a random look
{"at": 1, "tap": "ShopButton", "wait": 5}
{"at": 1, "tap": "ShopTab1"}
{"at": 1, "tap": "ShopRandomUnlock"}
# the buttons come back once the highlight has stopped on the new look
{"at": 1, "tap": "ShopFreeMoney", "wait": 10}
{"at": 1, "tap": "ShopBack", "wait": 40}
{"at": 1, "tap": "TouchPanel", "wait": 10}
)";

struct ShopPlayThrough : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hc_shopplay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "remote.json") << kRemote;
  }
  void TearDown() override { fs::remove_all(dir); }
  nlohmann::json Play(const std::string& script, std::string* error, int level = 0,
                      const std::string& remote = "remote.json") {
    const fs::path file = dir / "script.jsonl";
    std::ofstream(file) << script;
    AppOptions o;
    o.headless = true;
    o.quiet = true;
    o.script = file.string();
    o.dataDir = (dir / "data").string();
    o.remoteSettings = (dir / remote).string();
    o.level = level;
    return RunHeadless(o, error);
  }
  fs::path dir;
};

TEST_F(ShopPlayThrough, AWonLookAndBoughtColoursAreWornAndSurviveARestart) {
  std::string error;
  const nlohmann::json s = Play(kShopping, &error);
  ASSERT_FALSE(s.is_null()) << error;
  EXPECT_EQ(s["level"], 2);
  EXPECT_EQ(s["screen"], "game");
  EXPECT_EQ(s["money"], 100 + 300 - 20 - 20 - 30) << "reward, free money, two colours, the look";
  const nlohmann::json& shop = s["shop"];
  const int look = shop["look"];
  EXPECT_GE(look, 1) << "a look won by the random unlock";
  EXPECT_EQ(shop["crowdMesh"], "StickFigure.Look" + std::to_string(look)) << "the crowd wears it";
  EXPECT_EQ(shop["troopColor"], "#facc28") << "troop colour 2";
  EXPECT_EQ(shop["enemyColor"], "#5a2896") << "enemy colour 3";

  // The program starts again on the stored progress: the same look and colours.
  const nlohmann::json again = Play("{\"at\": 1, \"tap\": \"TouchPanel\", \"wait\": 10}\n", &error);
  ASSERT_FALSE(again.is_null()) << error;
  EXPECT_EQ(again["shop"], shop);
  EXPECT_EQ(again["money"], s["money"]);
}

// The crowd beside the shop's tiles carries the weapon in use, the first one as much as any other,
// and runs with it.
TEST_F(ShopPlayThrough, TheCrowdBesideTheShopCarriesTheWeaponInUseAndRunsWithIt) {
  const struct {
    const char* tap;  // the weapon tile tapped in the shop, if any
    int weapon;
  } cases[] = {{nullptr, 0}, {"WeaponTile2", 2}, {"WeaponTile0", 0}};
  // No colour offer to come over the shop.
  std::ofstream(dir / "plain.json") << R"({"stickman_coloring_active": false})";
  for (const auto& c : cases) {
    fs::remove_all(dir / "data");
    std::string script = "{\"at\": 1, \"tap\": \"ShopButton\", \"wait\": 5}\n";
    if (c.tap) {
      if (c.weapon == 0) script += "{\"at\": 1, \"tap\": \"WeaponTile1\"}\n";  // away from it first
      script += std::string("{\"at\": 1.5, \"tap\": \"") + c.tap + "\"}\n";
    }
    std::string error;
    const nlohmann::json inShop = Play(script + "{\"at\": 3, \"key\": \"A\"}\n", &error, 4, "plain.json");
    ASSERT_FALSE(inShop.is_null()) << error;
    ASSERT_EQ(inShop["screen"], "shop");
    EXPECT_EQ(inShop["shop"]["weapon"], c.weapon) << (c.tap ? c.tap : "no tap");
    EXPECT_EQ(inShop["shop"]["crowdGunMesh"], GameMeshes::GunModel(c.weapon)) << (c.tap ? c.tap : "no tap");
    const nlohmann::json run = Play(script +
                                        "{\"at\": 3, \"tap\": \"ShopBack\", \"wait\": 5}\n"
                                        "{\"at\": 3.5, \"tap\": \"TouchPanel\", \"wait\": 5}\n",
                                    &error, 4, "plain.json");
    ASSERT_FALSE(run.is_null()) << error;
    EXPECT_EQ(run["screen"], "game");
    EXPECT_EQ(run["shop"]["crowdGunMesh"], GameMeshes::GunModel(c.weapon)) << (c.tap ? c.tap : "no tap");
  }
}

}  // namespace
}  // namespace hc::app
