#include "idle/CurrencyConverter.h"

#include <algorithm>
#include <cmath>

#include "core/PrefConstants.h"
#include "idle/IdleCarrier.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc {

void CurrencyConverter::ReadRemotes(const RemoteSettings& remote) {
  const float r = remote.GetFloat(kRatioKey, 1.f);
  convertRatio = std::isfinite(r) ? std::clamp(r, 0.f, 1000.f) : 1.f;
}

void CurrencyConverter::OnBuildingLevel(int level) { inputOn = level > 0; }

int CurrencyConverter::OnDroppingCurrency(double now, IdleCarrier& carrier) {
  if (!inputOn || now < waitTime) return 0;
  waitTime = now + waiter;
  if (!carrier.TakeItem(0)) return 0;
  ++itemsTaken;
  const int tags = static_cast<int>(convertRatio);
  EarnTag(tags);
  return tags;
}

void CurrencyConverter::EarnTag(int amount) {
  for (int i = 0; i < amount; ++i) {
    const float delay = static_cast<float>(i) * kTagSpacing;
    flights_.push_back(delay + kFlightSeconds);
    if (onTagLaunched) onTagLaunched(i, delay);
  }
}

void CurrencyConverter::Advance(float dt, Preferences& prefs) {
  int landed = 0;
  for (float& left : flights_) {
    left -= dt;
    if (left <= 0.f) ++landed;
  }
  if (landed == 0) return;
  flights_.erase(std::remove_if(flights_.begin(), flights_.end(), [](float l) { return l <= 0.f; }), flights_.end());
  prefs.SetInt(PrefConstants::GoldCounter, std::max(0, prefs.GetInt(PrefConstants::GoldCounter, 0)) + landed);
  earndedTotal += landed;
  for (int i = 0; i < landed; ++i) OnTagCurrencyEarned.Raise(1);
}

}  // namespace hc
