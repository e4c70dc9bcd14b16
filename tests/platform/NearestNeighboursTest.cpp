// Picking the nearest six of a crowd agent's candidates: the fast pick gives the one-by-one
// insertion's list exactly, ties included, and the insertion keeps its order of ties.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/nav/NearestNeighbours.h"

namespace hc::nav {
namespace {

struct Picked {
  int count = 0;
  std::vector<int> ids;
  std::vector<float> dists;
};

// Both lists as SelectNearest reads them: kNearestCandidates long, +inf after the count.
Picked Pick(const std::vector<float>& given, bool fast) {
  std::vector<float> d(kNearestCandidates, std::numeric_limits<float>::infinity());
  std::vector<int> ids(kNearestCandidates, -1);
  const int count = std::min(static_cast<int>(given.size()), kNearestCandidates);
  for (int i = 0; i < count; ++i) {
    d[static_cast<size_t>(i)] = given[static_cast<size_t>(i)];
    ids[static_cast<size_t>(i)] = 100 + i;
  }
  Picked p;
  p.ids.assign(kNearestKept, -1);
  p.dists.assign(kNearestKept, -1.f);
  p.count = fast ? SelectNearest(ids.data(), d.data(), static_cast<int>(given.size()), p.ids.data(), p.dists.data())
                 : InsertNearest(ids.data(), d.data(), static_cast<int>(given.size()), p.ids.data(), p.dists.data());
  p.ids.resize(static_cast<size_t>(p.count));
  p.dists.resize(static_cast<size_t>(p.count));
  return p;
}

void ExpectSamePick(const std::vector<float>& d, const std::string& what) {
  const Picked slow = Pick(d, false);
  const Picked fast = Pick(d, true);
  ASSERT_EQ(fast.count, slow.count) << what;
  EXPECT_EQ(fast.ids, slow.ids) << what;
  for (int i = 0; i < slow.count; ++i)
    EXPECT_EQ(fast.dists[static_cast<size_t>(i)], slow.dists[static_cast<size_t>(i)]) << what << " place " << i;
}

TEST(NearestNeighbours, InsertionKeepsTheSixNearestAndItsOrderOfTies) {
  // Ids are 100 + the candidate's place in the list.
  struct Case {
    const char* name;
    std::vector<float> d;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"fewer than six, nearest first", {3, 1, 2}, {101, 102, 100}},
      {"the six nearest of eight", {8, 7, 6, 5, 4, 3, 2, 1}, {107, 106, 105, 104, 103, 102}},
      // As near as the farthest kept: after it. Nearer than the farthest: before its equals.
      {"a tie with the farthest goes after it", {1, 2, 2}, {100, 101, 102}},
      {"a tie further in goes first", {1, 2, 3, 2}, {100, 103, 101, 102}},
      {"a full list drops a tie with its sixth", {1, 2, 3, 4, 5, 6, 6}, {100, 101, 102, 103, 104, 105}},
      // Only the first 32 candidates count.
      {"the 33rd is not looked at",
       {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1},
       {100, 101, 102, 103, 104, 105}},
  };
  for (const Case& c : cases) {
    const Picked p = Pick(c.d, false);
    EXPECT_EQ(p.ids, c.ids) << c.name;
    ExpectSamePick(c.d, c.name);
  }
}

TEST(NearestNeighbours, TheFastPickMatchesTheInsertionInEveryTie) {
  std::mt19937 rng(11);
  // Distances drawn from a handful of values tie all the time; from a continuum, almost never.
  for (int values : {2, 3, 5, 8, 40, 0}) {
    for (int trial = 0; trial < 4000; ++trial) {
      const int count = std::uniform_int_distribution<int>(0, 40)(rng);
      std::vector<float> d;
      for (int i = 0; i < count; ++i) {
        if (values > 0)
          d.push_back(static_cast<float>(std::uniform_int_distribution<int>(0, values - 1)(rng)) * 0.25f);
        else
          d.push_back(std::uniform_real_distribution<float>(0.f, 0.8f)(rng));
      }
      ExpectSamePick(d, "values " + std::to_string(values) + " trial " + std::to_string(trial));
      if (HasFailure()) return;
    }
  }
  // A packed crowd: one tie at the sixth place, everything else different.
  std::vector<float> d;
  for (int i = 0; i < 32; ++i) d.push_back(1.f + static_cast<float>((i * 7) % 32));
  d[20] = d[std::distance(d.begin(), std::find(d.begin(), d.end(), 6.f))];
  ExpectSamePick(d, "tie at the sixth place");
}

}  // namespace
}  // namespace hc::nav
