/*
 * Checks when the remote offer opens the rating prompt and what a chosen star sends. Each case
 * builds its own session, so the stored mark of an earlier offer does not reach the next one.
 * Start takes the completed levels, one fewer than the level being played.
 */
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "services/RateUs.h"
#include "services/ServicesFixture.h"

namespace hc::test {
namespace {

constexpr const char* kOffer = R"({"rate_us_offer_active": true, "rate_us_offer_level": 3})";

TEST(RateUs, OfferedOnceFromTheRemoteLevelAndTheAnswerIsStored) {
  struct Case {
    const char* remote;
    int counter;  // levels completed
    bool opens;
  };
  const Case cases[] = {
      {"{}", 10, false},  // the offer is off by default
      {kOffer, 1, false},
      {kOffer, 2, true},  // playing level 3
      {kOffer, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + " counter " + std::to_string(c.counter));
    ServicesSession s(c.remote);
    s.Start(c.counter);
    RateUs& rate = *RateUs::Instance.Get();
    EXPECT_EQ(rate.isOpen(), c.opens);
    EXPECT_EQ(s.engine.prefs().GetInt(RateUs::RateUsOfferedString, 0), c.opens ? 1 : 0);
    if (!c.opens) continue;
    s.game().StartGame();
    EXPECT_FALSE(rate.isOpen()) << "an unanswered prompt does not cover the run";
    rate.OpenRateUs();
    EXPECT_FALSE(rate.isOpen()) << "offered once per installation";
  }
}

TEST(RateUs, StarsEnableSendAndOnlyFourOrFiveOpenTheStorePage) {
  // Three and four lie on either side of the limit for the store page. The buttons count from
  // zero, so four stars is buttons[3].
  for (int stars : {3, 4}) {
    SCOPED_TRACE(stars);
    ServicesSession s(kOffer);
    s.Start(5);
    RateUs& rate = *RateUs::Instance.Get();
    ASSERT_TRUE(rate.isOpen());
    EXPECT_FALSE(rate.button->interactable) << "nothing to send before a star";
    rate.buttons[static_cast<size_t>(stars - 1)]->Click();
    EXPECT_EQ(rate.rate, stars);
    EXPECT_TRUE(rate.button->interactable);
    rate.button->Click();
    EXPECT_FALSE(rate.isOpen());
    auto sent = s.sink->Named("rate_us_tapped");
    ASSERT_EQ(sent.size(), 1u);
    // Five completed levels mean that level 6 is being played, and the event carries that number.
    EXPECT_EQ(sent[0].level, 6);
    EXPECT_EQ(std::get<int>(sent[0].params[0].second), stars);
    EXPECT_EQ(rate.storePagesOpened(), stars > 3 ? 1 : 0);
  }
}

}  // namespace
}  // namespace hc::test
