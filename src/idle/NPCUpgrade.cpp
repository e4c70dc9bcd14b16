/*
 * Works out what an army upgrade costs and stores its level. SetUpgradeOnStart picks the price
 * text, which PriceAt parses afresh on each call, so it has to run before prices are asked for;
 * with an empty text the price is 0.
 */
#include "idle/NPCUpgrade.h"

#include <algorithm>
#include <charconv>

#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc {
namespace {

std::vector<int> Prices(const std::string& s) {
  std::vector<int> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find('*', start);
    const std::string part = s.substr(start, at == std::string::npos ? std::string::npos : at - start);
    int v = 0;
    const auto r = std::from_chars(part.data(), part.data() + part.size(), v);
    // An unreadable or negative entry becomes 0 but keeps its place, so the later prices still
    // belong to their levels.
    out.push_back(r.ec == std::errc() ? std::max(0, v) : 0);
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

void NPCUpgrade::SetUpgradeOnStart(const RemoteSettings& remote) {
  prices = priceRemoteName.empty() ? defaultPrices : remote.Get(priceRemoteName, defaultPrices);
  if (upgradeString == "upgrade3_level" || upgradeString == "upgrade4_level")
    maxUpgrade = remote.GetBool("idle_upgrades_infinite", false) ? 9999 : 10;
}

// Levels start at 1, and a smaller stored value is read as 1.
int NPCUpgrade::GetUpgradeLevel(const Preferences& prefs) const { return std::max(1, prefs.GetInt(upgradeString, 1)); }

int NPCUpgrade::PriceAt(int level) const {
  const std::vector<int> list = Prices(prices);
  if (list.empty()) return 0;
  const int n = static_cast<int>(list.size());
  if (level >= 1 && level <= n) return list[static_cast<size_t>(level - 1)];
  // With "100*200" and an increase of 50, level 4 costs 200 + 2 * 50 = 300.
  return list.back() + std::max(0, level - n) * fixedIncreasePerUpgrade;
}

int NPCUpgrade::GetUpgradePrice(const Preferences& prefs) const { return PriceAt(GetUpgradeLevel(prefs)); }

int NPCUpgrade::Upgrade(Preferences& prefs) const {
  const int next = GetUpgradeLevel(prefs) + 1;
  prefs.SetInt(upgradeString, next);
  return next;
}

}  // namespace hc
