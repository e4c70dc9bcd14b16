// A transform's version tells physics (and anything else that caches a world placement) that the
// placement may have moved. Marking stops at transforms that are already dirty, so these cases
// check that a deep child still sees every change above it.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hc {
namespace {

class TransformVersionTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  Transform& root = scene.CreateObject("Root")->transform();
  Transform& mid = scene.CreateObject("Mid", &root)->transform();
  Transform& leaf = scene.CreateObject("Leaf", &mid)->transform();
};

TEST_F(TransformVersionTest, EveryChangeAboveALeafChangesItsVersionEvenWhenNothingWasRead) {
  std::set<uint64_t> seen{leaf.version()};
  auto changed = [&](const char* what) {
    EXPECT_TRUE(seen.insert(leaf.version()).second) << what << " did not give the leaf a new version";
  };
  root.SetPosition(Vec3(1, 0, 0));  // the whole chain is dirty now and nothing reads it
  changed("moving the root");
  root.SetPosition(Vec3(2, 0, 0));
  changed("moving the dirty root again");
  mid.SetLocalRotation(QuatFromEuler(0, 30, 0));
  changed("turning the middle");
  EXPECT_NEAR(leaf.position().x, 2.f, 1e-5f);  // reading cleans the chain
  root.SetLocalScale(Vec3(2.f));
  changed("scaling the root after a read");
  EXPECT_NEAR(leaf.lossyScale().x, 2.f, 1e-6f);

  // Re-parenting under a transform that has not changed for a long time.
  Transform& old = scene.CreateObject("Old")->transform();
  for (int i = 0; i < 5; ++i) root.SetPosition(Vec3(static_cast<float>(i), 0, 0));
  changed("moving the root five times");
  leaf.SetParent(&old, true);
  changed("re-parenting the leaf");
  old.SetPosition(Vec3(0, 3, 0));
  changed("moving the new parent");
  const uint64_t settled = leaf.version();
  root.SetPosition(Vec3(9, 0, 0));
  EXPECT_EQ(leaf.version(), settled) << "the old parent no longer moves the leaf";
  EXPECT_NEAR(leaf.position().y, 3.f, 1e-5f);
}

TEST_F(TransformVersionTest, ReadingDoesNotChangeVersionsAndSiblingsAreIndependent) {
  Transform& sibling = scene.CreateObject("Sibling", &root)->transform();
  (void)leaf.position();
  const uint64_t leafBefore = leaf.version(), rootBefore = root.version();
  (void)leaf.rotation();
  (void)root.localToWorld();
  EXPECT_EQ(leaf.version(), leafBefore);
  EXPECT_EQ(root.version(), rootBefore);
  sibling.SetLocalPosition(Vec3(0, 0, 4));
  EXPECT_EQ(leaf.version(), leafBefore) << "a sibling's move does not touch the leaf";
  EXPECT_EQ(root.version(), rootBefore) << "a child's move does not touch its parent";
  EXPECT_NEAR(sibling.position().z, 4.f, 1e-6f);
}

// Marking skips the children of a transform when none of them was read since they were last
// marked. Whatever was read in between, every world position must follow every move.
TEST_F(TransformVersionTest, WorldPlacementsFollowEveryMoveWhateverWasReadBefore) {
  Transform& sibling = scene.CreateObject("Sibling", &root)->transform();
  Transform& other = scene.CreateObject("Other")->transform();
  mid.SetLocalPosition(Vec3(0, 1, 0));
  leaf.SetLocalPosition(Vec3(0, 0, 1));
  sibling.SetLocalPosition(Vec3(0, 2, 0));
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"read the leaf only", [&] { (void)leaf.position(); }},
      {"move the root", [&] { root.SetPosition(Vec3(1, 0, 0)); }},
      {"read the sibling only", [&] { (void)sibling.position(); }},
      {"move the root again", [&] { root.SetPosition(Vec3(2, 0, 0)); }},
      {"read the middle only", [&] { (void)mid.position(); }},
      {"move the root a third time", [&] { root.SetPosition(Vec3(3, 0, 0)); }},
      {"re-parent the middle under a clean transform",
       [&] {
         (void)other.position();
         mid.SetParent(&other, false);
       }},
      {"read the leaf", [&] { (void)leaf.position(); }},
      {"move the new parent", [&] { other.SetPosition(Vec3(0, 0, 5)); }},
  };
  for (const Step& s : steps) {
    s.act();
    const Vec3 midWorld = mid.parent()->position() + Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(mid.position(), midWorld), 0.f, 1e-5f) << "after: " << s.what;
    EXPECT_NEAR(glm::distance(leaf.position(), midWorld + Vec3(0, 0, 1)), 0.f, 1e-5f) << "after: " << s.what;
    EXPECT_NEAR(glm::distance(sibling.position(), root.position() + Vec3(0, 2, 0)), 0.f, 1e-5f) << "after: " << s.what;
  }
}

// A transform under a parent placed nowhere takes its local placement as its world one; the
// moment the parent moves, turns or scales (or goes back to nowhere) the child must follow.
TEST_F(TransformVersionTest, AChildFollowsItsParentOffAndBackOntoTheIdentity) {
  leaf.SetLocalPosition(Vec3(1, 2, 3));
  leaf.SetLocalRotation(QuatFromEuler(0, 30, 0));
  struct Step {
    const char* what;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
  };
  const Step steps[] = {
      {"nowhere", Vec3(0.f), Vec3(0.f), Vec3(1.f)},         {"moved", Vec3(5, 0, 0), Vec3(0.f), Vec3(1.f)},
      {"back to nowhere", Vec3(0.f), Vec3(0.f), Vec3(1.f)}, {"turned", Vec3(0.f), Vec3(0, 90, 0), Vec3(1.f)},
      {"scaled", Vec3(0.f), Vec3(0.f), Vec3(2.f)},          {"nowhere again", Vec3(0.f), Vec3(0.f), Vec3(1.f)},
  };
  for (const Step& s : steps) {
    mid.SetLocalPosition(s.position);
    mid.SetLocalRotation(QuatFromEuler(s.euler));
    mid.SetLocalScale(s.scale);
    const Quat turn = QuatFromEuler(s.euler);
    const Vec3 expected = s.position + turn * (s.scale * Vec3(1, 2, 3));
    EXPECT_NEAR(glm::distance(leaf.position(), expected), 0.f, 1e-5f) << s.what;
    EXPECT_NEAR(glm::abs(glm::dot(leaf.rotation(), turn * QuatFromEuler(0, 30, 0))), 1.f, 1e-5f) << s.what;
    EXPECT_EQ(mid.worldIsIdentity(), s.position == Vec3(0.f) && s.euler == Vec3(0.f) && s.scale == Vec3(1.f)) << s.what;

    // Placing the child in the world goes through the parent, wherever the parent is.
    const Vec3 target(4, 0, -2);
    const Quat facing = QuatFromEuler(0, -45, 0);
    leaf.SetPosition(target);
    leaf.SetRotation(facing);
    EXPECT_NEAR(glm::distance(leaf.position(), target), 0.f, 1e-4f) << s.what;
    EXPECT_NEAR(glm::abs(glm::dot(leaf.rotation(), facing)), 1.f, 1e-5f) << s.what;
    leaf.SetLocalPosition(Vec3(1, 2, 3));
    leaf.SetLocalRotation(QuatFromEuler(0, 30, 0));
  }
}

// A transform that only moved since its last read refreshes just its translation; whatever came
// in between (a parent's move, a turn, a re-parent, a parent leaving the identity), the world
// placement must be exactly what a fresh transform with the same local values gives.
TEST_F(TransformVersionTest, AMoveOnlyRefreshGivesExactlyWhatAFullRecomputeGives) {
  // What the leaf was last turned to, given to its twin the same way (a normalized rotation need
  // not normalize to itself, so copying the leaf's local rotation would not do).
  Quat leafTurn = QuatFromEuler(10, 30, 0);
  Transform& other = scene.CreateObject("Other")->transform();
  leaf.SetLocalRotation(leafTurn);
  leaf.SetLocalScale(Vec3(0.5f, 1.5f, 2.f));
  auto twinWorld = [&](Mat4* matrix, Quat* rotation) {
    // The same chain of local values, in transforms never read before.
    std::vector<Transform*> chain;
    for (Transform* t = &leaf; t; t = t->parent()) chain.insert(chain.begin(), t);
    Transform* parent = nullptr;
    for (Transform* t : chain) {
      Transform& copy = scene.CreateObject("Twin", parent)->transform();
      copy.SetLocalPosition(t->localPosition());
      copy.SetLocalRotation(t == &leaf ? leafTurn : t->localRotation());
      copy.SetLocalScale(t->localScale());
      parent = &copy;
    }
    *matrix = parent->localToWorld();
    *rotation = parent->rotation();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"move the leaf", [&] { leaf.SetLocalPosition(Vec3(1, 2, 3)); }},
      {"move it twice",
       [&] {
         leaf.SetLocalPosition(Vec3(2, 2, 3));
         leaf.SetLocalPosition(Vec3(3, 2, 3));
       }},
      {"move it, then move the root",
       [&] {
         leaf.SetLocalPosition(Vec3(4, 0, 0));
         root.SetLocalPosition(Vec3(0, 0, 7));
       }},
      {"move it under a moved parent", [&] { leaf.SetLocalPosition(Vec3(5, 0, 0)); }},
      {"send the root back to nowhere", [&] { root.SetLocalPosition(Vec3(0.f)); }},
      {"move it, then turn it",
       [&] {
         leaf.SetLocalPosition(Vec3(6, 1, 0));
         leafTurn = QuatFromEuler(0, 80, 0);
         leaf.SetLocalRotation(leafTurn);
       }},
      {"move it, then scale the middle",
       [&] {
         leaf.SetLocalPosition(Vec3(7, 1, 0));
         mid.SetLocalScale(Vec3(3.f));
       }},
      {"move it under a scaled parent", [&] { leaf.SetLocalPosition(Vec3(8, 1, 0)); }},
      {"unscale the middle", [&] { mid.SetLocalScale(Vec3(1.f)); }},
      {"move it, then re-parent it",
       [&] {
         leaf.SetLocalPosition(Vec3(9, 1, 0));
         other.SetLocalPosition(Vec3(0, 4, 0));
         leaf.SetParent(&other, false);
       }},
      {"move it at the root",
       [&] {
         leaf.SetParent(nullptr, false);
         (void)leaf.position();
         leaf.SetLocalPosition(Vec3(-1, 0, 0));
       }},
      {"move it to the origin", [&] { leaf.SetLocalPosition(Vec3(0.f)); }},
  };
  for (const Step& s : steps) {
    s.act();
    Mat4 expected;
    Quat expectedRotation;
    twinWorld(&expected, &expectedRotation);
    EXPECT_EQ(leaf.localToWorld(), expected) << "after: " << s.what;
    EXPECT_EQ(leaf.rotation(), expectedRotation) << "after: " << s.what;
    EXPECT_EQ(leaf.worldIsIdentity(), expected == Mat4(1.f) && expectedRotation == Quat(1, 0, 0, 0))
        << "after: " << s.what;
  }
}

}  // namespace
}  // namespace hc
