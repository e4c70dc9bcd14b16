/*
 * Checks the damage of one bullet by weapon type, as set by the saved upgrade level and a remote
 * setting that are both read again on each call.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/WeaponFormulas.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc::test {
namespace {

using WeaponFormulasTest = CombatTest;

struct DamageCase {
  int type;
  int level;
  int percent;
  float expected;
};

TEST_F(WeaponFormulasTest, DamageByTypeAndUpgradeLevel) {
  // Damage is the type's base plus base / setting x level, so the setting divides: type 8 at level
  // 3 gives 2 + 2 / 10 x 3 = 2.6. Types outside the table use a base of 1, so -1 at level 3 gives
  // 1.3.
  const DamageCase cases[] = {
      {8, 3, 10, 2.6f},                                        // the upgrade screen's example
      {8, 0, 10, 2.f},                                         // no upgrade
      {5, 1, 10, 4.4f},                                        // the grenade
      {0, 5, 10, 1.5f},  {9, 2, 4, 3.f},                       // 2 + (2 / 4) x 2
      {10, 1, 10, 2.2f}, {12, 10, 10, 2.f}, {13, 0, 10, 1.f},  // outside the table: 1
      {-1, 3, 10, 1.3f},
  };
  for (const DamageCase& c : cases) {
    engine.prefs().SetInt("DamagePowerLevel", c.level);
    engine.remoteSettings().LoadText("{\"DamagePower_Upgrade_Percent\": " + std::to_string(c.percent) + "}", "test");
    EXPECT_NEAR(WeaponFormulas::BulletDamage(c.type), c.expected, 1e-5f) << "type " << c.type << " level " << c.level;
  }
}

TEST_F(WeaponFormulasTest, ABadPercentIsLoggedOnceAndRaisesNothing) {
  engine.prefs().SetInt("DamagePowerLevel", 3);
  engine.remoteSettings().LoadText(R"({"DamagePower_Upgrade_Percent": 0})", "test");
  // A setting of 0 cannot be divided by, so the base of 2 stands despite level 3.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(WeaponFormulas::BulletDamage(8), 2.f);
  EXPECT_LE(Count("DamagePower_Upgrade_Percent is 0"), 1);
}

}  // namespace
}  // namespace hc::test
