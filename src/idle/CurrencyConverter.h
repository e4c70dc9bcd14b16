#pragma once
// The bank's drop zone: once its building stands (level 1 on), it takes carried items of kind 0
// from the avatar one at a time and turns each into tags, the base's money. Each tag flies from
// the avatar to the counter and is paid into "GoldCounter" when it lands, so a tag in the air when
// the game stops is owed: it is counted ("IdleTagsInFlight") in the same commit that takes the
// item off the stack, and paid on the next start (PayOwed), so a stop never loses what the item
// was worth. OnTagCurrencyEarned tells the counters (the money has already changed).

#include <functional>
#include <vector>

#include "platform/Notification.h"

namespace hc {

class IdleCarrier;
class Preferences;
class RemoteSettings;

class CurrencyConverter {
 public:
  static constexpr const char* kRatioKey = "idle_bank_conversion_ratio";
  static constexpr const char* kOwedKey = "IdleTagsInFlight";
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kTagSpacing = 0.1f;
  static inline Notification<int> OnTagCurrencyEarned;

  int bindedBuildingType = 3;  // the bank
  bool inputOn = false;        // the zone and its outline
  float convertRatio = 1.f;
  float waiter = 0.2f;
  double waitTime = 1.0;
  int earndedTotal = 0;
  int itemsTaken = 0;

  void ReadRemotes(const RemoteSettings& remote);
  void OnBuildingLevel(int level);
  // The avatar stands in the zone carrying something: takes one kind-0 item at the zone's pace;
  // returns the tags sent on their way. With `prefs`, the tags are counted as owed before the
  // carrier stores its smaller stack.
  int OnDroppingCurrency(double now, IdleCarrier& carrier, Preferences* prefs = nullptr);
  // Pays the tags that were in the air when the game last stopped; returns how many (not saved).
  static int PayOwed(Preferences& prefs);
  // Sends `amount` tags, 0.1 s apart.
  void EarnTag(int amount);
  // Lands the tags whose flight is over, paying each into the money.
  void Advance(float dt, Preferences& prefs);
  int TagsInFlight() const { return static_cast<int>(flights_.size()); }

  // For the glue that draws the flying tags: (tag index in this drop, delay before it flies).
  std::function<void(int, float)> onTagLaunched;

 private:
  std::vector<float> flights_;  // seconds until each tag lands
};

}  // namespace hc
