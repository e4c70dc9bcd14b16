#include "services/ControllerAds.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hc {
namespace {

using OrvoGames::AdvertisingTypes;

TEST(ControllerAds, RequestWithoutTheAdLayerIsDroppedAndTestModeGrantsAtOnce) {
  Engine engine;
  std::vector<int> results;
  ASSERT_FALSE(ControllerAds::IsRewardedVideoAvailable());
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());

  ControllerAds::testMode = true;
  ControllerAds::ShowAds(AdvertisingTypes::RewardedAds, [&](int r) { results.push_back(r); });
  ControllerAds::testMode = false;
  EXPECT_EQ(results, std::vector<int>{1});
}

}  // namespace
}  // namespace hc
