// A scripted play-through of a free upgrade paid by watching the rewarded advertisement stand-in,
// with the whole service layer in the scene: the card covers and pauses the game, the reward comes
// at its end; closing early, or no advertisement to show, grants nothing.

#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "ui/UIFixture.h"

namespace hc::test {
namespace {

struct RewardedSession : UISession {
  explicit RewardedSession(const std::string& remote = "{}") : UISession(remote) {
    RemoveGameScenePart("TestAds");  // the real card instead of the test's answering one
    RegisterServices();
    engine.prefs().SetInt("GoldCounter", 20);  // too little for the first step: the advertisement is offered
    Start(2);
  }
  ~RewardedSession() { RemoveGameScenePart("Services"); }
  bool CardShown() { return ControllerAds::Instance && ads().card && ads().card->activeInHierarchy(); }
  int Level() { return engine.prefs().GetInt("upgrade0_level", 1); }
};

TEST(RewardedUpgrade, WatchingTheCardToTheEndGrantsTheFreeUpgrade) {
  RewardedSession s;
  EXPECT_EQ(s.upgrades().slots[0].videoText->text, "FREE");
  ASSERT_TRUE(s.Tap("UpgradeButton0"));
  ASSERT_TRUE(s.CardShown());
  EXPECT_EQ(s.engine.time().timeScale(), 0.f) << "the game waits behind the card";
  EXPECT_FALSE(s.OnScreen("UpgradeButton0")) << "the card takes every touch";
  s.engine.Run(static_cast<int>(s.ads().adSeconds() * 60) - 30);
  EXPECT_EQ(s.Level(), 1) << "nothing before the end";
  s.engine.Run(60);
  EXPECT_FALSE(s.CardShown());
  EXPECT_EQ(s.Level(), 2);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wReward0"), 1);
  EXPECT_EQ(s.Money(), 20);
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
  EXPECT_EQ(s.sink->Count("Watched_Rewarded"), 1);
}

TEST(RewardedUpgrade, SkippingTheCardGrantsNothing) {
  RewardedSession s;
  ASSERT_TRUE(s.Tap("UpgradeButton0"));
  s.engine.Run(60);
  ASSERT_TRUE(s.Tap("Skip"));
  EXPECT_FALSE(s.CardShown());
  s.engine.Run(600);
  EXPECT_EQ(s.Level(), 1);
  EXPECT_EQ(s.engine.prefs().GetInt("Free_Upgrade_wReward0", 0), 0) << "the free grant is still there";
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
}

TEST(RewardedUpgrade, WithNoAdvertisementToShowNothingOpensAndNothingIsGranted) {
  RewardedSession s(R"({"rewarded_ads_available": false})");
  EXPECT_FALSE(ControllerAds::IsRewardedVideoAvailable());
  UpgradeSlot& slot = s.upgrades().slots[0];
  ASSERT_TRUE(Shown(slot.videoFace));
  EXPECT_EQ(slot.videoText->text, "NO AD") << "the button says there is no advertisement";
  EXPECT_FALSE(slot.button->interactable);
  s.upgrades().UpgradeButton(0);  // pressed anyway
  EXPECT_FALSE(s.CardShown());
  s.engine.Run(600);
  EXPECT_EQ(s.Level(), 1);
  EXPECT_EQ(s.engine.time().timeScale(), 1.f);
}

}  // namespace
}  // namespace hc::test
