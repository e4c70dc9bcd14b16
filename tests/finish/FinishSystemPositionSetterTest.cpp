/*
 * Checks the tool that lines up a new finish area with an existing sibling named FinishSystem.
 * Each test builds a small hierarchy, runs the setter and compares three things: the returned
 * result, the local placements and the exact log lines. The copy covers the area itself and those
 * of its children whose names match; what has no match is reported or left alone. The last test
 * runs the scene-wide action over several setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finish/FinishSystemPositionSetter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {
namespace {

// Log lines are part of the expected outcome, so the fixture collects them in order while the
// engine under test lives as a member beside them.
class AlignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    // The observer still gets lines while the log is quiet, which the tests depend on. It holds a
    // pointer to this fixture.
    Log::SetObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // Must be removed before the fixture dies: lines is declared after engine and so is destroyed
    // first, and anything logged while the engine shuts down would otherwise be appended to a dead
    // vector.
    Log::SetObserver(nullptr);
    Log::SetQuiet(false);
  }
  GameObject* Child(GameObject& parent, const std::string& name, const Vec3& local = Vec3(0.f)) {
    GameObject* go = engine.scene().CreateObject(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return go;
  }
  // The existing area under `level`, with three children in authored placement.
  GameObject* Existing(GameObject& level) {
    GameObject* area = Child(level, "FinishSystem", Vec3(5.f, 0.f, 120.f));
    // Rotation and scale differ from the defaults so that a copy that misses either of them, or
    // that mixes local with world values, shows up in the comparisons.
    area->transform().SetLocalEulerAngles(Vec3(0.f, 90.f, 0.f));
    area->transform().SetLocalScale(Vec3(1.5f));
    GameObject* places = Child(*area, "FinishPlaces", Vec3(0.f, 0.f, 2.f));
    places->transform().SetLocalScale(Vec3(2.f, 1.f, 2.f));
    Child(*area, "EnemyFinish", Vec3(0.f, 0.f, 14.f))->transform().SetLocalEulerAngles(Vec3(0.f, 180.f, 0.f));
    Child(*area, "Plate", Vec3(0.f, 0.1f, 8.f));
    return area;
  }

  Engine engine;
  std::vector<std::string> lines;
};

TEST_F(AlignTest, CopiesThePlacementAndEveryNamesakeChildWhateverTheCase) {
  GameObject* level = engine.scene().CreateObject("LevelParent");
  GameObject* existing = Existing(*level);
  GameObject* fresh = Child(*level, "NewFinish", Vec3(1.f, 2.f, 3.f));
  GameObject* places = Child(*fresh, "finishplaces");
  GameObject* placesAgain = Child(*fresh, "FINISHPLACES", Vec3(9.f));  // both namesakes are lined up
  GameObject* enemy = Child(*fresh, "EnemyFinish");
  GameObject* plate = Child(*fresh, "Plate");
  GameObject* extra = Child(*fresh, "Decoration", Vec3(7.f));
  auto* setter = fresh->AddComponent<FinishSystemPositionSetter>();

  EXPECT_EQ(setter->SetFinishSystemTransform(), FinishSystemPositionSetter::Result::AllDuplicated);
  const Transform& src = existing->transform();
  EXPECT_EQ(fresh->transform().localPosition(), src.localPosition());
  EXPECT_EQ(fresh->transform().localScale(), src.localScale());
  // For unit quaternions a dot product of 1 means the same rotation, and the tolerance allows for
  // rounding.
  EXPECT_NEAR(glm::dot(fresh->transform().localRotation(), src.localRotation()), 1.f, 1e-6f);
  for (GameObject* p : {places, placesAgain}) {
    EXPECT_EQ(p->transform().localPosition(), Vec3(0.f, 0.f, 2.f));
    EXPECT_EQ(p->transform().localScale(), Vec3(2.f, 1.f, 2.f));
  }
  EXPECT_EQ(enemy->transform().localPosition(), Vec3(0.f, 0.f, 14.f));
  EXPECT_NEAR(EulerFromQuat(enemy->transform().localRotation()).y, 180.f, 1e-3f);
  EXPECT_EQ(plate->transform().localPosition(), Vec3(0.f, 0.1f, 8.f));
  EXPECT_EQ(extra->transform().localPosition(), Vec3(7.f)) << "own children without a namesake stay";
  EXPECT_EQ(lines, std::vector<std::string>{"All items duplicated"});
}

TEST_F(AlignTest, AChildWithoutANamesakeIsReportedAndTheRestIsCopied) {
  GameObject* level = engine.scene().CreateObject("LevelParent");
  Existing(*level);
  GameObject* fresh = Child(*level, "NewFinish");
  GameObject* places = Child(*fresh, "FinishPlaces");
  auto* setter = fresh->AddComponent<FinishSystemPositionSetter>();

  EXPECT_EQ(setter->SetFinishSystemTransform(), FinishSystemPositionSetter::Result::SomeNotCopied);
  EXPECT_EQ(places->transform().localPosition(), Vec3(0.f, 0.f, 2.f));
  // The order is fixed: one line per unmatched child in the order of the existing area's children,
  // then the summary. One matching child is still copied, so a partial result does not undo
  // anything.
  EXPECT_EQ(lines, (std::vector<std::string>{"EnemyFinish cannot be copied", "Plate cannot be copied",
                                             "Some items couldn't be duplicated"}));
}

TEST_F(AlignTest, WithoutASiblingNothingChanges) {
  GameObject* level = engine.scene().CreateObject("LevelParent");
  GameObject* elsewhere = engine.scene().CreateObject("Elsewhere");
  Existing(*elsewhere);  // not a sibling
  GameObject* fresh = Child(*level, "NewFinish", Vec3(1.f, 2.f, 3.f));
  auto* setter = fresh->AddComponent<FinishSystemPositionSetter>();
  // The search stays among children of the same parent; the matching area under another parent
  // must not be picked up, and the placement stays as it was.
  EXPECT_EQ(setter->SetFinishSystemTransform(), FinishSystemPositionSetter::Result::NoSibling);
  EXPECT_EQ(fresh->transform().localPosition(), Vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(lines, std::vector<std::string>{"Finish system couldn't be found"});

  // An area named FinishSystem is not its own sibling.
  lines.clear();
  // Now the only object of that name under the parent is the one carrying the setter, so the
  // search has to leave itself out or it would copy onto itself and report success.
  fresh->SetName("FinishSystem");
  EXPECT_EQ(setter->SetFinishSystemTransform(), FinishSystemPositionSetter::Result::NoSibling);
  EXPECT_EQ(fresh->transform().localPosition(), Vec3(1.f, 2.f, 3.f));
}

TEST_F(AlignTest, RootObjectsAreSiblingsAndTheDeveloperActionRunsEverySetter) {
  GameObject* existing = Existing(*engine.scene().CreateObject("Unused"));
  // Without a parent the area becomes a sibling of the other root objects, which the search must
  // handle although there is no parent to list the children of.
  existing->transform().SetParent(nullptr, false);
  GameObject* a = engine.scene().CreateObject("FinishA");
  Child(*a, "FinishPlaces");
  Child(*a, "EnemyFinish");
  Child(*a, "Plate");
  a->AddComponent<FinishSystemPositionSetter>();
  GameObject* b = engine.scene().CreateObject("FinishB");  // no children: some cannot be copied
  b->AddComponent<FinishSystemPositionSetter>();
  b->SetActive(false);

  // Only fully matched areas are counted. FinishA has all three children and counts; FinishB has
  // none, so it does not, although its own placement is still copied.
  EXPECT_EQ(AlignFinishSystems(engine.scene()), 1);
  EXPECT_EQ(a->transform().localPosition(), Vec3(5.f, 0.f, 120.f));
  EXPECT_EQ(b->transform().localPosition(), Vec3(5.f, 0.f, 120.f)) << "inactive areas are lined up too";
  // FinishB is handled after FinishA, so its summary is the last line.
  EXPECT_EQ(lines.back(), "Some items couldn't be duplicated");
}

}  // namespace
}  // namespace hc
