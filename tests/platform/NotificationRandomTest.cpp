/*
 * Checks that a Notification copes with handlers that subscribe and unsubscribe while it is being
 * raised, and that Random repeats its sequence for a given seed and respects its bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Notification.h"
#include "platform/Random.h"

namespace hc {
namespace {

TEST(Notification, SubscribersMayLeaveOrJoinDuringARaise) {
  Notification<int> n;
  std::vector<std::string> calls;
  // Captured by reference, so the first handler sees the value b receives only after that handler
  // is subscribed.
  Notification<int>::Token a = 0, b = 0, c = 0;
  a = n.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    n.Unsubscribe(b);  // b must not run after its removal
    // The zero check stops the second raise from adding another joiner, which would make the final
    // count 2.
    if (!c) c = n.Subscribe([&](int w) { calls.push_back("c" + std::to_string(w)); });
  });
  b = n.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  n.Raise(1);
  EXPECT_EQ(calls, std::vector<std::string>{"a1"}) << "a joiner first runs at the next raise";
  calls.clear();
  n.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
  n.Unsubscribe(a);
  n.Unsubscribe(a);  // twice is harmless
  EXPECT_EQ(n.subscriberCount(), 1u);
}

TEST(Random, SeededRangesAndRepeatability) {
  Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3) << "integer ranges exclude the maximum";
    seen.insert(v);
    const float f = Random::Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
  // The five values are -2 to 2; 2000 draws make missing one vanishingly unlikely.
  EXPECT_EQ(seen.size(), 5u);
  // Empty and reversed ranges both return their first argument.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.f, 1e-4);
  EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0001f);
}

}  // namespace
}  // namespace hc
