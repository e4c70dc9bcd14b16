/*
 * Turns carried items into flying tags and tags into money, with the tags still in the air counted
 * under kOwedKey. OnDroppingCurrency raises that count and starts the flights, and Advance moves
 * landed tags from it into GoldCounter. PayOwed settles what an earlier session left and must run
 * before new drops: it pays the whole count, and Advance would pay tags still in flights_ again.
 */
#include "idle/CurrencyConverter.h"

#include <algorithm>
#include <cmath>

#include "core/PrefConstants.h"
#include "idle/IdleCarrier.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc {

void CurrencyConverter::ReadRemotes(const RemoteSettings& remote) {
  // std::clamp would let NaN through, so a non-finite ratio becomes 1 first.
  const float r = remote.GetFloat(kRatioKey, 1.f);
  convertRatio = std::isfinite(r) ? std::clamp(r, 0.f, 1000.f) : 1.f;
}

void CurrencyConverter::OnBuildingLevel(int level) { inputOn = level > 0; }

namespace {

int Owed(const Preferences& prefs) { return std::max(0, prefs.GetInt(CurrencyConverter::kOwedKey, 0)); }

}  // namespace

int CurrencyConverter::OnDroppingCurrency(double now, IdleCarrier& carrier, Preferences* prefs) {
  if (!inputOn || now < waitTime) return 0;
  waitTime = now + waiter;
  // The fraction is cut off: a ratio of 2.7 sends 2 tags.
  const int tags = static_cast<int>(convertRatio);
  const int owed = prefs ? Owed(*prefs) : 0;
  if (prefs) prefs->SetInt(kOwedKey, owed + tags);
  if (!carrier.TakeItem(0)) {
    // The carrier gave nothing, so the earlier count is put back; waitTime has already moved on,
    // so a refused try also waits.
    if (prefs) prefs->SetInt(kOwedKey, owed);
    return 0;
  }
  ++itemsTaken;
  EarnTag(tags);
  return tags;
}

int CurrencyConverter::PayOwed(Preferences& prefs) {
  const int owed = Owed(prefs);
  prefs.SetInt(kOwedKey, 0);
  if (owed == 0) return 0;
  prefs.SetInt(PrefConstants::GoldCounter, std::max(0, prefs.GetInt(PrefConstants::GoldCounter, 0)) + owed);
  return owed;
}

void CurrencyConverter::EarnTag(int amount) {
  for (int i = 0; i < amount; ++i) {
    const float delay = static_cast<float>(i) * kTagSpacing;
    // The third tag lands after 2 * 0.1 + 0.5 = 0.7 s.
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
  // Paid, and no longer owed, in one change.
  prefs.SetInt(PrefConstants::GoldCounter, std::max(0, prefs.GetInt(PrefConstants::GoldCounter, 0)) + landed);
  prefs.SetInt(kOwedKey, std::max(0, Owed(prefs) - landed));
  earndedTotal += landed;
  for (int i = 0; i < landed; ++i) OnTagCurrencyEarned.Raise(1);
}

}  // namespace hc
