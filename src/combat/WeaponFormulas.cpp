/*
 * Turns a bullet type into the damage it deals, by way of the saved upgrade level and the remote
 * percent. BulletDamage asks for the percent only when the level is not 0, so a player without
 * upgrades never sets off its warning there.
 */
#include "combat/WeaponFormulas.h"

#include "combat/BulletKinds.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc::WeaponFormulas {
namespace {

constexpr int kDefaultPercent = 10;

// The caller owns `warned` as a static, so a bad value is reported once per process and not at
// each shot.
int CheckedPercent(int value, const std::string& key, bool& warned) {
  if (value > 0) return value;
  if (!warned) {
    warned = true;
    Log::Warning("remote settings: " + key + " is " + std::to_string(value) + "; the upgrade is not applied");
  }
  return 0;
}

}  // namespace

float BaseDamage(int bulletType) {
  if (!IsBulletType(bulletType)) return 1.f;
  return BulletKindOf(bulletType).baseDamage;
}

float UpgradedDamage(float baseDamage, int level, int percent) {
  if (level == 0 || percent <= 0) return baseDamage;
  // The percent is a divisor: base 4 at level 3 gives 4 + 0.4 x 3 = 5.2 with percent 10, and 4 +
  // 0.2 x 3 = 4.6 with percent 20.
  return baseDamage + (baseDamage / static_cast<float>(percent)) * static_cast<float>(level);
}

int DamagePowerLevel() {
  return Engine::Exists() ? Engine::Get().prefs().GetInt(PrefConstants::DamagePowerLevel, 0) : 0;
}

int DamagePowerPercent() {
  static bool warned = false;
  int value = kDefaultPercent;
  if (const RemoteConfigManager* rc = RemoteConfigManager::Instance.Get())
    value = rc->damagePowerIncreaseAmount;
  else if (Engine::Exists())
    value = Engine::Get().remoteSettings().GetInt(WeaponKeys::kDamagePowerPercent, kDefaultPercent);
  return CheckedPercent(value, WeaponKeys::kDamagePowerPercent, warned);
}

float BulletDamage(int bulletType) {
  const int level = DamagePowerLevel();
  const float base = BaseDamage(bulletType);
  if (level == 0) return base;
  return UpgradedDamage(base, level, DamagePowerPercent());
}

}  // namespace hc::WeaponFormulas
