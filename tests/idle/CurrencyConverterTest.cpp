/*
 * Feeds items to a bank that turns them into gold tags, with no scene and with time passed in by
 * hand. OnDroppingCurrency takes an item at the given time and launches its tags, and Advance lets
 * them fly and pays GoldCounter as they land. Given preferences, the drop also records the tags as
 * owed, so that PayOwed can settle on the next start whatever had not landed.
 */
#include <gtest/gtest.h>

#include "idle/CurrencyConverter.h"
#include "idle/IdleEconomyFixture.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"

namespace hc::test {
namespace {

TEST(CurrencyConverter, TakesKindZeroItemsAtItsPaceOnceBuiltAndPaysTagsWhenTheyLand) {
  struct Case {
    float ratio;
    int tagsPerItem;
  };
  // The fraction is dropped: at 2.5 an item gives 2 tags, so three items raise the gold from 10 to
  // 16. At 0.5 an item is still taken but gives none.
  for (const Case c : {Case{1.f, 1}, Case{2.5f, 2}, Case{0.5f, 0}}) {
    Preferences prefs;
    prefs.SetInt("GoldCounter", 10);
    CurrencyConverter bank;
    bank.convertRatio = c.ratio;
    CountingCarrier carrier;
    carrier.items[0] = 3;
    carrier.items[1] = 4;
    int earnedNotices = 0;
    // The event is static and outlives the bank, and the handler refers to a local counter, so it
    // has to be unsubscribed before the loop turn ends.
    auto token = CurrencyConverter::OnTagCurrencyEarned.Subscribe([&](int n) { earnedNotices += n; });

    EXPECT_EQ(bank.OnDroppingCurrency(5.0, carrier), 0) << "not built: the zone is off";
    bank.OnBuildingLevel(1);
    // The time goes back from 5.0 to 0.5 here. The refused call at 5.0 left no mark, or the next
    // drop at 5.0 would be held up by the pace.
    EXPECT_EQ(bank.OnDroppingCurrency(0.5, carrier), 0) << "nothing before the first second";
    EXPECT_EQ(bank.OnDroppingCurrency(5.0, carrier), c.tagsPerItem);
    EXPECT_EQ(bank.OnDroppingCurrency(5.1, carrier), 0) << "items come 0.2 s apart";
    bank.OnDroppingCurrency(5.21, carrier);
    bank.OnDroppingCurrency(5.42, carrier);
    EXPECT_EQ(bank.OnDroppingCurrency(5.63, carrier), 0) << "no kind-0 item left";
    EXPECT_EQ(carrier.items[0], 0);
    EXPECT_EQ(carrier.items[1], 4) << "other kinds are not taken";
    // Advance has not run yet, so no tag can have landed.
    EXPECT_EQ(prefs.GetInt("GoldCounter"), 10) << "tags in flight are not paid yet";
    for (int i = 0; i < 60; ++i) bank.Advance(1.f / 60.f, prefs);
    EXPECT_EQ(bank.TagsInFlight(), 0);
    EXPECT_EQ(bank.earndedTotal, 3 * c.tagsPerItem);
    EXPECT_EQ(earnedNotices, 3 * c.tagsPerItem);
    EXPECT_EQ(prefs.GetInt("GoldCounter"), 10 + 3 * c.tagsPerItem) << "ratio " << c.ratio;
    CurrencyConverter::OnTagCurrencyEarned.Unsubscribe(token);
  }
}

TEST(CurrencyConverter, TheRatioComesFromRemoteSettingsAndTagsLeaveOneTenthApart) {
  RemoteSettings remote;
  ASSERT_TRUE(remote.LoadText(R"({"idle_bank_conversion_ratio": 3})", "t"));
  CurrencyConverter bank;
  bank.ReadRemotes(remote);
  EXPECT_FLOAT_EQ(bank.convertRatio, 3.f);
  std::vector<float> delays;
  bank.onTagLaunched = [&](int, float d) { delays.push_back(d); };
  bank.EarnTag(3);
  // Stops the test before delays[2] is read from a shorter list.
  ASSERT_EQ(delays.size(), 3u);
  EXPECT_FLOAT_EQ(delays[2], 0.2f);
  Preferences prefs;
  // The tags leave at 0, 0.1 and 0.2 s and land at 0.5, 0.6 and 0.7 s, so 0.55 s pays one and 0.75
  // s pays all three.
  bank.Advance(0.55f, prefs);
  EXPECT_EQ(bank.earndedTotal, 1) << "the first lands at 0.5 s, the others 0.1 s apart";
  bank.Advance(0.2f, prefs);
  EXPECT_EQ(bank.earndedTotal, 3);
}

// The game stopped after the bank took an item and before its tags landed: the tags are owed and
// paid on the next start, once; tags that landed are not owed any more.
TEST(CurrencyConverter, TagsInTheAirWhenTheGameStopsArePaidOnTheNextStartOnce) {
  struct Case {
    float landSeconds;  // game time the tags get before the stop
    int paidBeforeStop;
  };
  // Two tags land at 0.5 and 0.6 s. With 0.55 s before the stop, one is paid (11 gold), one stays
  // owed, and PayOwed brings the gold to 12.
  for (const Case c : {Case{0.f, 0}, Case{0.55f, 1}, Case{1.f, 2}}) {
    SCOPED_TRACE(c.landSeconds);
    Preferences prefs;
    prefs.SetInt("GoldCounter", 10);
    CurrencyConverter bank;
    bank.convertRatio = 2.f;
    bank.OnBuildingLevel(1);
    CountingCarrier carrier;
    carrier.items[0] = 1;
    ASSERT_EQ(bank.OnDroppingCurrency(5.0, carrier, &prefs), 2);
    EXPECT_EQ(prefs.GetInt(CurrencyConverter::kOwedKey), 2) << "owed as the item leaves the stack";
    bank.Advance(c.landSeconds, prefs);
    EXPECT_EQ(prefs.GetInt("GoldCounter"), 10 + c.paidBeforeStop);
    // The next start.
    EXPECT_EQ(CurrencyConverter::PayOwed(prefs), 2 - c.paidBeforeStop);
    EXPECT_EQ(prefs.GetInt("GoldCounter"), 12) << "the item's worth, neither lost nor paid twice";
    // Paying clears the debt, so a second call finds nothing.
    EXPECT_EQ(CurrencyConverter::PayOwed(prefs), 0);
  }
  // Nothing to take: nothing owed.
  Preferences prefs;
  CurrencyConverter bank;
  bank.OnBuildingLevel(1);
  CountingCarrier empty;
  // The bank is built and the first second is over, so the empty carrier is the one reason left
  // for a 0.
  EXPECT_EQ(bank.OnDroppingCurrency(5.0, empty, &prefs), 0);
  EXPECT_EQ(prefs.GetInt(CurrencyConverter::kOwedKey), 0);
}

}  // namespace
}  // namespace hc::test
