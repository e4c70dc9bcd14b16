/*
 * Tests the shared storage behind object names and tags, then the layer and the flags of game
 * objects. Equal texts resolve to one counted string, so the tests compare addresses and holder
 * counts as well as contents. The number of distinct texts is kept across engines, which is why it
 * is measured against a starting value. The object tests change one property at a time and read
 * the others back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace hc {
namespace {

TEST(SharedText, ClonesHoldOneCopyOfEachNameAndTag) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<GameObject*> made;
  for (int i = 0; i < 50; ++i) {
    GameObject* go = scene.CreateObject("A fairly long object name, past any short-string room");
    go->SetTag("Bullet");
    made.push_back(go);
  }
  EXPECT_EQ(&made.front()->name(), &made.back()->name()) << "clones share their name";
  EXPECT_EQ(&made.front()->tag(), &made.back()->tag());
  // The temporary made in this expression is a holder too: 50 objects plus 1 gives 51.
  EXPECT_EQ(SharedText("A fairly long object name, past any short-string room").holders(), 51u);
  EXPECT_EQ(SharedText("Bullet").holders(), 51u);

  // Renaming one leaves the others as they were; the same text again changes nothing.
  made[3]->SetName("Other");
  // The argument refers to the very string the object already holds, so the setter has to cope
  // with its own text as input.
  made[4]->SetName(made[4]->name());
  EXPECT_EQ(made[3]->name(), "Other");
  EXPECT_EQ(made[4]->name(), "A fairly long object name, past any short-string room");
  made[3]->SetTag("Untagged");
  EXPECT_TRUE(made[3]->CompareTag("Untagged"));
  EXPECT_TRUE(made[5]->CompareTag("Bullet"));
  EXPECT_FALSE(made[5]->CompareTag("Bulle"));
  EXPECT_EQ(made[3]->transform().gameObject().name(), "Other");
}

TEST(SharedText, TextsNobodyHoldsAreDroppedOnceEnoughPiledUp) {
  // A game that names every object anew (a counter in the name) must not keep every name for ever.
  Engine engine;
  Scene& scene = engine.scene();
  const size_t before = SharedText::DistinctCount();
  // Each object goes before the next is made, so 5000 different names pass through without two of
  // them being held at once.
  for (int i = 0; i < 5000; ++i) scene.DestroyImmediate(scene.CreateObject("Numbered " + std::to_string(i)));
  // Dropping happens in batches, so some unheld texts may remain. Keeping them all would give
  // about 5000 more than before, far above this bound.
  EXPECT_LE(SharedText::DistinctCount(), before + 1100);

  // A text held again after its holders left is the same text.
  GameObject* a = scene.CreateObject("Reused");
  scene.DestroyImmediate(a);
  GameObject* b = scene.CreateObject("Reused");
  EXPECT_EQ(b->name(), "Reused");
  SharedText held("Reused");
  // The two holders are the second object and this local; the destroyed object no longer counts.
  EXPECT_EQ(held.holders(), 2u);
  EXPECT_EQ(&held.str(), &b->name());
}

TEST(SharedText, CopiesAndAssignmentsCountTheirHolders) {
  SharedText a("one text for this test");
  {
    SharedText b = a;
    EXPECT_EQ(a.holders(), 2u);
    SharedText c("another text for this test");
    // The target gives up its old text and joins the other one, which takes the count from 2 to 3.
    c = b;
    EXPECT_EQ(a.holders(), 3u);
    SharedText& alias = c;
    c = alias;  // self-assignment keeps the count
    EXPECT_EQ(a.holders(), 3u);
    // Only one holder leaves the first text here, so its count falls from 3 to 2.
    b = SharedText("another text for this test");
    EXPECT_EQ(a.holders(), 2u);
    EXPECT_EQ(b.str(), "another text for this test");
  }
  EXPECT_EQ(a.holders(), 1u);
  EXPECT_EQ(a.str(), "one text for this test");
}

TEST(GameObject, LayersOutsideTheThirtyTwoFallBackToDefault) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("layered");
  const struct { int asked, kept; } cases[] = {{0, 0}, {5, 5}, {31, 31}, {32, 0}, {-1, 0}, {255, 0}, {256, 0}};
  for (const auto& c : cases) {
    // Starting from 7 tells a fall back to 0 apart from a refused change, which would leave 7 in
    // place.
    go->SetLayer(7);
    go->SetLayer(c.asked);
    EXPECT_EQ(go->layer(), c.kept) << "layer " << c.asked;
  }
}

TEST(GameObject, PackedFlagsStayIndependent) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = scene.CreateObject("child", &parent->transform());
  child->SetLayer(9);
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(child->keepOnLoad());
  child->DontDestroyOnLoad();
  EXPECT_TRUE(parent->keepOnLoad()) << "kept objects are whole hierarchies";
  EXPECT_FALSE(parent->isDestroying());
  EXPECT_EQ(child->layer(), 9);
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  // No frame runs after this call, so the parent can still be read: it is marked as going but
  // keeps its active flag.
  scene.Destroy(parent);
  EXPECT_TRUE(parent->isDestroying());
  EXPECT_TRUE(parent->activeSelf());
  EXPECT_EQ(child->layer(), 9);
}

}  // namespace
}  // namespace hc
