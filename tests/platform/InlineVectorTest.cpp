#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/InlineVector.h"

namespace hc {
namespace {

using Small = InlineVector<int, 3>;

std::vector<int> Values(const Small& v) { return {v.begin(), v.end()}; }

TEST(InlineVector, EditsMatchAStandardVectorInPlaceAndOnTheHeap) {
  // The same edits on both lists, across the move from the inline room to the heap.
  Small v;
  std::vector<int> want;
  for (int i = 0; i < 7; ++i) {
    v.push_back(i);
    want.push_back(i);
    EXPECT_EQ(v.inlined(), i < 3) << i;
  }
  v.insert(v.begin(), -1);
  want.insert(want.begin(), -1);
  v.insert(v.begin() + 4, 40);
  want.insert(want.begin() + 4, 40);
  v.insert(v.end(), 99);
  want.push_back(99);
  EXPECT_EQ(Values(v), want);
  v.erase(v.begin() + 2);
  want.erase(want.begin() + 2);
  v.erase(v.begin(), v.begin() + 2);
  want.erase(want.begin(), want.begin() + 2);
  EXPECT_EQ(Values(v), want);
  v.push_back(5);
  want.push_back(5);
  EXPECT_EQ(v.erase_value(5), 2u);
  std::erase(want, 5);
  EXPECT_EQ(Values(v), want);
}

TEST(InlineVector, ClearKeepsTheRoomAndPushingItsOwnElementIsSafe) {
  Small v{1, 2, 3};
  ASSERT_TRUE(v.inlined());
  v.push_back(v[0]);  // grows while reading from the old room
  v.insert(v.begin(), v.back());
  EXPECT_EQ(Values(v), (std::vector<int>{1, 1, 2, 3, 1}));
  const size_t room = v.capacity();
  const auto* heap = v.data();
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.capacity(), room);
  for (int i = 0; i < 5; ++i) v.push_back(i);
  EXPECT_EQ(v.data(), heap);  // reused, not reallocated
}

TEST(InlineVector, CopiesAndMovesOwnTheirValues) {
  for (const int count : {2, 6}) {  // inline, then on the heap
    Small a;
    for (int i = 0; i < count; ++i) a.push_back(i * 10);
    const std::vector<int> want = Values(a);

    Small copy = a;
    copy[0] = 77;
    EXPECT_EQ(Values(a), want) << count;

    Small moved = std::move(a);
    EXPECT_EQ(Values(moved), want) << count;
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty and usable
    a.push_back(1);
    EXPECT_EQ(Values(a), std::vector<int>{1});

    Small assigned{9};
    assigned = moved;
    EXPECT_EQ(Values(assigned), want) << count;
    assigned = std::move(copy);
    EXPECT_EQ(assigned[0], 77) << count;
    assigned = assigned;  // self-assignment leaves it as it was
    EXPECT_EQ(assigned.size(), static_cast<size_t>(count));
  }
}

}  // namespace
}  // namespace hc
