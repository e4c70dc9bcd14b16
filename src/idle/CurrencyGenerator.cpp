/*
 * Keeps a grid of items as one number, index: places 0 to index - 1 are filled, Advance adds at
 * the top and OnPlayerCollect takes from there. StackLimit, which follows the building's level,
 * bounds the filling, while Capacity bounds the restored count. ReadRemotes belongs before
 * Restore, whose catch-up divides by generateFrequency. Restore and the building's start report
 * may come in either order, because restored_ keeps the wanted count for the later one.
 */
#include "idle/CurrencyGenerator.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "idle/IdleCarrier.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc {

int64_t CurrencyGenerator::Now() {
  if (wallClock) return wallClock();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void CurrencyGenerator::ReadRemotes(const RemoteSettings& remote) {
  const float f = remote.GetFloat(kFrequencyKey, 3.f);
  // NaN fails this comparison too and gives 3, so the division in Restore gets a positive divisor.
  generateFrequency = f > 0.01f ? f : 3.f;
  waiter = std::max(0.f, remote.GetFloat(kCollectPaceKey, 0.2f));
}

void CurrencyGenerator::Restore(Preferences& prefs) {
  int count = prefs.GetInt(kCountKey, 0);
  if (count < 0 || count > Capacity()) {
    const int c = std::clamp(count, 0, Capacity());
    Log::Warning("Idle: stored \"" + std::string(kCountKey) + "\" = " + std::to_string(count) +
                 " is out of range; using " + std::to_string(c));
    count = c;
  }
  // The stamp is a text: seconds since 1970 outgrow an int in 2038.
  const std::string stamp = prefs.GetString(kTimeKey, "");
  if (!stamp.empty()) {
    int64_t then = 0;
    try {
      then = std::stoll(stamp);
    } catch (...) {
      then = Now();
      Log::Warning("Idle: stored \"" + std::string(kTimeKey) + "\" is not a time; no catch-up");
    }
    const int64_t away = Now() - then;
    if (away < 0) {
      Log::Info("Idle: the clock was set back " + std::to_string(-away) + " s; the grid does not catch up");
    } else {
      const int64_t counted = std::min(away, kMaxCatchUpSeconds);
      const int64_t extra = static_cast<int64_t>(static_cast<double>(counted) / generateFrequency);
      // With 10 stored, 60 s away and 3 s an item, 20 are added and the default grid's 27 places
      // cap the sum. The minimum is taken in 64 bits, before the narrowing to int.
      count = static_cast<int>(std::min<int64_t>(Capacity(), count + extra));
    }
  }
  restored_ = count;
  FillTo(restored_);
  StartGenerating(generateStartDelay);
}

void CurrencyGenerator::Store(Preferences& prefs) const {
  prefs.SetInt(kCountKey, index);
  prefs.SetString(kTimeKey, std::to_string(Now()));
}

void CurrencyGenerator::OnBuildingLevel(int level, bool isStart) {
  stackUpLimit = std::clamp(level / std::max(1, neededUpgradeForNextFloor), 0, maxUpLimit);
  if (isStart) {
    FillTo(restored_);  // the start report may come after the stored grid was read
    return;
  }
  if (!isGenerating) StartGenerating(0.3f);
}

void CurrencyGenerator::StartGenerating(float delay) {
  if (isGenerating) return;
  isGenerating = true;
  delayLeft_ = delay;
}

void CurrencyGenerator::StopGenerating() { isGenerating = false; }

void CurrencyGenerator::FillOne() {
  if (index < StackLimit()) {
    if (onPlaceChanged) onPlaceChanged(index, true);
    ++index;
    ++generatedTotal;
  } else {
    // A full grid ends the routine; a pick-up or a later level report starts it again.
    isGenerating = false;
  }
}

void CurrencyGenerator::FillTo(int count) {
  while (index < std::min(count, StackLimit())) FillOne();
}

void CurrencyGenerator::Advance(float dt) {
  if (!isGenerating) return;
  delayLeft_ -= dt;
  // A long step fills several places and keeps the remainder: 1 s left, a step of 7 s and 3 s an
  // item give three items and 3 s to wait.
  while (isGenerating && delayLeft_ <= 0.0) {
    FillOne();
    delayLeft_ += std::max(0.01f, generateFrequency);
  }
}

bool CurrencyGenerator::OnPlayerCollect(double now, IdleCarrier& carrier) {
  if (index <= 0 || carrier.IsFull()) return false;
  if (isCollecting && now < waitTime) return false;
  isCollecting = true;
  waitTime = now + waiter;
  if (!carrier.GiveGenerated(itemKind)) return false;
  --index;
  // Without this, a start report arriving after a pick-up would refill the place just emptied.
  restored_ = std::min(restored_, index);
  if (onPlaceChanged) onPlaceChanged(index, false);
  if (!isGenerating) StartGenerating(0.f);
  return true;
}

}  // namespace hc
