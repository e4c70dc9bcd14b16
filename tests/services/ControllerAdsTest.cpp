/*
 * Checks how ControllerAds handles a rewarded request: a card appears, the game and its audio
 * pause, and the callback receives 1 for a full watch or 0 for an early close. Most tests go
 * through a started session, ask with the static ShowAds and then run frames until the card's time
 * has or has not passed. A request that cannot be served, or whose scene is replaced, gets no
 * callback at all, so an empty result list means something different from a 0. Availability and
 * card length come from the remote settings text given to the session when it is built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/ui/UIButton.h"
#include "services/ControllerAds.h"
#include "services/ServicesFixture.h"

namespace hc::test {
namespace {

using OrvoGames::AdvertisingTypes;

// A session that is already started when the test body begins, with its remote settings fixed by
// the constructor argument. ads() looks the instance up on each call, so it needs a loaded scene
// and is not tied to one that Load has replaced. Request() captures this, so the session must
// outlive a pending request, and each result is appended so that a second delivery would be seen.
struct AdsSession : ServicesSession {
  explicit AdsSession(const std::string& remote = "{}") : ServicesSession(remote) { Start(); }
  ControllerAds& ads() { return *ControllerAds::Instance.Get(); }
  void Request() {
    ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [this](int r) { results.push_back(r); });
  }
  bool CardShown() { return ads().card && ads().card->activeSelf(); }
  std::vector<int> results;
};

TEST(ControllerAds, WithoutTheGameSceneARequestIsDroppedAndTestModeGrantsAtOnce) {
  Engine engine;
  std::vector<int> results;
  ASSERT_FALSE(ControllerAds::IsRewardedVideoAvailable());
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());

  // testMode is static and would carry over into later tests, so it is reset right after the
  // request. That is early enough because the callback runs inside ShowAds, before any frame.
  ControllerAds::testMode = true;
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { results.push_back(r); });
  ControllerAds::testMode = false;
  EXPECT_EQ(results, std::vector<int>{1});
}

TEST(ControllerAds, WatchedToTheEndTheCardPausesTheGameAndGrantsOnce) {
  AdsSession s;
  ASSERT_TRUE(ControllerAds::IsRewardedVideoAvailable());
  // Fixes the time scale that the card has to bring back when it closes.
  s.engine.time().SetTimeScale(1.f);
  const double gameTime = s.engine.time().time();
  s.Request();
  EXPECT_TRUE(s.CardShown());
  EXPECT_EQ(s.engine.time().timeScale(), 0.f);
  EXPECT_TRUE(s.audio->paused);
  EXPECT_FALSE(ControllerAds::IsRewardedVideoAvailable()) << "one card at a time";

  // Stops half a second short of the end, and the 1.0 s run below goes half a second past it. The
  // card's countdown has to advance although the time scale is 0.
  s.RunFrames(s.ads().adSeconds() - 0.5);
  EXPECT_TRUE(s.results.empty());
  EXPECT_TRUE(s.CardShown());
  EXPECT_NEAR(s.engine.time().time(), gameTime, 1e-6) << "the game stands still behind the card";

  s.RunFrames(1.0);
  EXPECT_EQ(s.results, std::vector<int>{1});
  EXPECT_FALSE(s.CardShown());
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(s.audio->paused);
  EXPECT_EQ(s.sink->Count("Watched_Rewarded"), 1);
  EXPECT_EQ(s.sink->Count("ad_impression"), 1);
  ASSERT_EQ(s.sink->Named("custom_ad_impression").size(), 1u);
  EXPECT_EQ(s.sink->Named("custom_ad_impression")[0].params.size(), 7u);

  s.RunFrames(2.0);
  EXPECT_EQ(s.results.size(), 1u) << "a result is delivered once";
}

TEST(ControllerAds, ClosingEarlyGrantsNothingAndTheWindowWaitsForClose) {
  AdsSession s;
  s.Request();
  s.RunFrames(1.0);
  s.ads().skipButton->Click();
  EXPECT_EQ(s.results, std::vector<int>{0});
  EXPECT_FALSE(s.CardShown());
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
  EXPECT_EQ(s.sink->Count("Watched_Rewarded"), 0);

  // In the window the player closes the card: the close button only comes once the time has run.
  s.ads().autoClose = false;
  s.results.clear();
  s.Request();
  s.RunFrames(1.0);
  EXPECT_FALSE(s.ads().closeButton->gameObject().activeSelf());
  // The result depends on whether the time has run out, not on which control closes the card:
  // after 1 s Close() reports 0.
  s.ads().Close();
  EXPECT_EQ(s.results, std::vector<int>{0}) << "closed before the end";

  s.results.clear();
  s.Request();
  // With autoClose off, running past the end delivers nothing yet. The close button takes the
  // place of the skip button, and the 1 arrives when it is clicked.
  s.RunFrames(s.ads().adSeconds() + 1.0);
  EXPECT_TRUE(s.results.empty());
  EXPECT_TRUE(s.ads().closeButton->gameObject().activeSelf());
  EXPECT_FALSE(s.ads().skipButton->gameObject().activeSelf());
  s.ads().closeButton->Click();
  EXPECT_EQ(s.results, std::vector<int>{1});
}

TEST(ControllerAds, ASecondRequestReplacesThePendingCallback) {
  AdsSession s;
  std::vector<int> first, second;
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { first.push_back(r); });
  // Made while the first card is still up. The one card then reports only to this callback, and
  // the first gets nothing, not even a 0.
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { second.push_back(r); });
  s.RunFrames(s.ads().adSeconds() + 0.5);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<int>{1});
}

TEST(ControllerAds, RemoteSwitchMakesItUnavailableAndAWrongTypeKeepsTheDefault) {
  struct Case {
    const char* remote;
    bool available;
    bool logged;
  };
  // The text "false" is accepted as a boolean, while "often" and a list are not: those keep the
  // default of true and are mentioned in the log.
  const Case cases[] = {
      {R"({"rewarded_ads_available": false})", false, false}, {R"({"rewarded_ads_available": "false"})", false, false},
      {R"({"rewarded_ads_available": true})", true, false},   {R"({"rewarded_ads_available": "often"})", true, true},
      {R"({"rewarded_ads_available": [1]})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    AdsSession s(c.remote);
    EXPECT_EQ(ControllerAds::IsRewardedVideoAvailable(), c.available);
    s.Request();
    s.RunFrames(s.ads().adSeconds() + 0.5);
    EXPECT_EQ(s.results, c.available ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(s.engine.time().timeScale(), 1.f) << "no card, no pause";
    EXPECT_EQ(s.log.Contains("rewarded_ads_available"), c.logged);
  }
}

TEST(ControllerAds, AdLengthComesFromRemoteSettingsWithinBounds) {
  // Each pair holds the remote settings and the expected length: 2 is taken as it is, while 0 and
  // a text that is no number both give 5.
  for (auto [remote, seconds] :
       {std::pair{R"({"rewarded_ad_seconds": 2})", 2.f}, std::pair{R"({"rewarded_ad_seconds": 0})", 5.f},
        std::pair{R"({"rewarded_ad_seconds": "long"})", 5.f}}) {
    SCOPED_TRACE(remote);
    AdsSession s(remote);
    EXPECT_FLOAT_EQ(s.ads().adSeconds(), seconds);
  }
}

TEST(ControllerAds, ASceneReloadUnderTheCardUnpausesAndDropsTheCallback) {
  AdsSession s;
  s.Request();
  s.RunFrames(1.0);
  ASSERT_EQ(s.engine.time().timeScale(), 0.f);
  // The time scale belongs to the engine and not to the scene, so it would stay at 0 after the
  // reload if nothing undid the card's pause. The waiting callback gets neither 1 nor 0.
  s.Load();
  s.RunFrames(0.1);
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(s.audio->paused);
  EXPECT_TRUE(s.results.empty());
  EXPECT_TRUE(ControllerAds::IsRewardedVideoAvailable()) << "the new scene's card is free";
}

}  // namespace
}  // namespace hc::test
