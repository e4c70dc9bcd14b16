// The templates: every hazard and level system of the level item table has one, carries its ids and
// the tags that kill; and soldiers of a real crowd die on them.

#include <gtest/gtest.h>

#include <set>

#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "core/StringConstants.h"
#include "level/ObstacleIdentifier.h"
#include "level/PathFollower.h"
#include "level/TransformSaver.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/RotateController.h"
#include "platform/Collider.h"
#include "platform/PathCreator.h"
#include "platform/Preferences.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

namespace Ids = LevelItemIds;
namespace SC = StringConstants;

// A set keeps one entry per tag, so callers can ask whether a tag occurs but not how often.
// Inactive children are searched by default because some killing parts start switched off, as the
// metal ball does until it is released.
std::set<std::string> ColliderTags(GameObject& root, bool includeInactive = true) {
  std::set<std::string> tags;
  for (Collider* c : root.GetComponentsInChildren<Collider>(includeInactive)) tags.insert(c->gameObject().tag());
  return tags;
}

// One row of the table below. TemplateCarriesItsIdsAndKillingTag runs once per row and builds the
// item from its id.
struct KillCase {
  int id;
  const char* tag;  // the reaction tag its colliders must carry
  // True demands an ObstacleIdentifier holding the same id, false demands that there is none. It
  // also switches on the width check at the end of the test.
  bool hazard;      // counted in the loss statistics
};

// Pits, the spike bridge, the boiler and bends have the flag off: they kill or turn characters but
// must not carry a hazard identity. A new template gets these checks by adding a row here.
const KillCase kKillCases[] = {
    {Ids::kAxe, SC::Obstacle, true},
    {Ids::kHammer, SC::Obstacle, true},
    {Ids::kThorn, SC::Obstacle, true},
    {Ids::kHangerAxe, SC::Obstacle, true},
    {Ids::kThornPlatform, SC::Obstacle, true},
    {Ids::kTurningChopper, SC::Obstacle, true},
    {Ids::kHorizontalFirst, SC::Obstacle, true},
    {Ids::kHorizontalSecond, SC::Obstacle, true},
    {Ids::kMovedSpike, SC::Obstacle, true},
    {Ids::kMovingSaw, SC::Obstacle, true},
    {Ids::kMovingSpike, SC::Obstacle, true},
    {Ids::kSaw, SC::Obstacle, true},
    {Ids::kSpikedRotatePlatform, SC::Obstacle, true},
    {Ids::kSpike, SC::Obstacle, true},
    {Ids::kSquashBall, SC::Obstacle, true},
    {Ids::kBallCylinder, SC::Obstacle, true},
    {Ids::kWhirligig, SC::Obstacle, true},
    {Ids::kMine, SC::Obstacle, true},
    {Ids::kSpikeRoad, SC::Obstacle, true},
    {Ids::kMetalBallSystem, SC::MetallBall, true},
    {Ids::kLavaPool, SC::PoolSystem, false},
    {Ids::kSpikePool, SC::PoolSystem, false},
    {Ids::kSpikePoolWithButton, SC::PoolSystem, false},
    {Ids::kSpikeBridge, SC::EnemyKiller, false},
    {Ids::kBoiler, SC::FireGround, false},
    {Ids::kBend, SC::Rotater, false},
    {Ids::kBendMirrored, SC::Rotater, false},
};

// Joins the obstacle fixture with a row of the table, so each row gets a freshly built fixture and
// items of one row can't disturb the next.
class HazardKillTags : public ObstacleTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(HazardKillTags, TemplateCarriesItsIdsAndKillingTag) {
  const KillCase& c = GetParam();
  GameObject* item = Make(c.id);
  ASSERT_NE(item, nullptr) << c.id;
  const TransformSaver* saver = item->GetComponent<TransformSaver>();
  ASSERT_NE(saver, nullptr);
  EXPECT_EQ(saver->levelItemID, c.id);
  const ObstacleIdentifier* identity = item->GetComponent<ObstacleIdentifier>();
  // Both branches matter: an identifier on a pit or bend would make it count in the statistics, so
  // its absence is checked as strictly as its presence.
  if (c.hazard) {
    ASSERT_NE(identity, nullptr) << c.id;
    EXPECT_EQ(identity->obstacleID, c.id);
  } else {
    EXPECT_EQ(identity, nullptr) << c.id;
  }
  // One collider with the expected tag is enough here, so an item may also have colliders with
  // other tags, such as a trigger for the crowd.
  const std::set<std::string> tags = ColliderTags(*item);
  EXPECT_TRUE(tags.count(c.tag)) << c.id << " has no collider tagged " << c.tag;
  // Killing colliders are triggers: nothing solid stands on the road.
  for (Collider* col : item->GetComponentsInChildren<Collider>(true)) EXPECT_TRUE(col->isTrigger()) << c.id;
  // The comparison works both ways: a bend with a renderer fails, and so does another item without
  // one.
  const bool invisible = c.id == Ids::kBend || c.id == Ids::kBendMirrored;
  EXPECT_EQ(item->GetComponentsInChildren<MeshRenderer>(true).empty(), invisible)
      << c.id << ": only bends have no look";
  // No hazard covers the whole road: a killing collider is narrower than the road (9 units).
  if (c.hazard && c.id != Ids::kMetalBallSystem) {
    // The limit of 7 leaves at least 2 of the road's 9 units free beside a single collider.
    // Colliders with other tags are skipped, since a crowd trigger may need to span the road.
    for (Collider* col : item->GetComponentsInChildren<Collider>(true)) {
      if (!col->gameObject().CompareTag(SC::Obstacle)) continue;
      EXPECT_LT(col->bounds().size().x, 7.f) << c.id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HazardKillTags, ::testing::ValuesIn(kKillCases));

TEST_F(ObstacleTest, EveryHazardAndLevelSystemOfTheTableHasATemplate) {
  // Asks for the templates by recipe name without building them, so a table entry lacking a
  // template is reported by its name.
  for (const LevelItemKind& kind : LevelItemTable()) {
    if (kind.group != LevelItemGroup::Hazard && kind.group != LevelItemGroup::LevelSystem) continue;
    if (kind.id == Ids::kVacuum) continue;  // the enemies' vacuum machine
    EXPECT_TRUE(Templates::Has(kind.recipe)) << kind.name;
  }
  // Checked apart from the loop, so the bend is covered whatever group the table gives it. The
  // result of the lookup is dereferenced at once, so the bend has to be in the table.
  EXPECT_TRUE(Templates::Has(FindLevelItemKind(Ids::kBend)->recipe));
}

TEST_F(ObstacleTest, BendRotateTransformIsTheRotaterWithAnEnemyHeading) {
  GameObject* bend = Make(Ids::kBend, Vec3(0.f, 0.f, 50.f));
  auto* rc = bend->GetComponent<RotateController>();
  ASSERT_NE(rc, nullptr);
  // Looking the component up by its interface must give the same object as looking it up by its
  // class, because other code may know only the interface.
  IRotateController* asBend = bend->GetComponent<IRotateController>();
  ASSERT_EQ(asBend, rc);
  Transform* rt = rc->GetRotateTransform();
  // The transform handed out must be a separate object, not the item's root, so that its heading
  // can differ from that of the bend itself.
  ASSERT_NE(rt, &bend->transform());
  EXPECT_TRUE(rt->gameObject().CompareTag(SC::Rotater));
  ASSERT_GE(rt->childCount(), 1u) << "enemies turn to its first child";
}

TEST_F(ObstacleTest, FloorButtonIsTheArmysMergeGateButton) {
  GameObject* plate = Make(Ids::kLavaPool);
  GameObject& button = Part(*plate, "Button");
  // The army reaches the plate's event through this link and not through the button class. It must
  // return the event object of the button itself, since subscribing to a copy would never be
  // notified.
  Notification<>* event = ArmyLinks::Get().platformButtonEvent(button);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event, &button.GetComponent<PlatformButton>()->buttonEvent);
  // The plate's root has no button component of its own, and the link must answer null for it, not
  // search its children.
  EXPECT_EQ(ArmyLinks::Get().platformButtonEvent(*plate), nullptr);
}

// ---- Soldiers of a real crowd ---------------------------------------------------------------------------
class CrowdOnHazards : public ObstacleTest {
 protected:
  // Sets up a straight road of 200 units, a follower on it and the crowd. The crowd is built last,
  // when the templates, the saved upgrade level and the links are in place.
  CrowdOnHazards() {
    RegisterArmyTemplates();
    engine.prefs().SetInt("upgrade0_level", 5);
    road = scene().CreateObject("Road")->AddComponent<PathCreator>();
    BezierPath path({Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(0, 0, 200)});
    path.SetAutoControlLength(0.01f);
    road->SetBezierPath(std::move(path));
    follower = scene().CreateObject("Follower")->AddComponent<PathFollower>();
    follower->pathCreator = road;
    follower->speed = 10.f;
    // Looks the follower up at each call and does nothing if there is none.
    ArmyLinks::Get().setFollowerMoving = [](bool moving) {
      if (PathFollower* f = PathFollower::instance.Get()) f->isMove = moving;
    };
    // The link captures this fixture, so it must not be called once the fixture is gone.
    ArmyLinks::Get().setDeadCharacters = [this](int id) { deadBy.push_back(id); };
    ArmyLinks::Get().levelFail = [] {};
    crowd = &BuildCrowd(scene(), follower->transform());
  }

  PathCreator* road = nullptr;
  PathFollower* follower = nullptr;
  CharacterParent* crowd = nullptr;
  // One entry for each reported death, holding the id of the item that caused it.
  std::vector<int> deadBy;
};

// The crowd is never started here, so it stands still and the spikes are brought to it. They are
// down at 1.0 and 1.5 seconds and up again by 2.2.
TEST_F(CrowdOnHazards, SoldiersStandingOnPopUpSpikesDieAndCountAgainstTheSpikes) {
  engine.Run(2);
  ASSERT_EQ(crowd->characterCount, 5);
  // Built ahead (spikes start up), moved under the crowd once they are down.
  GameObject* spikes = Make(Ids::kThorn, crowd->transform().position() + Vec3(0.f, 0.f, 30.f));
  RunTo(1.0);
  spikes->transform().SetPosition(crowd->transform().position());
  RunTo(1.5);
  EXPECT_EQ(crowd->characterCount, 5) << "the spikes are down";
  RunTo(2.2);
  EXPECT_LT(crowd->characterCount, 5) << "they came up under the crowd";
  ASSERT_FALSE(deadBy.empty());
  for (int id : deadBy) EXPECT_EQ(id, Ids::kThorn);
  // The counter and the list are kept separately, so both must have lost the same soldiers.
  EXPECT_EQ(crowd->characterCount, static_cast<int>(crowd->charList.size()));
}

TEST_F(CrowdOnHazards, CrowdReleasesTheMetalBallThatRollsIntoIt) {
  // The ball waits in the left lane of its item: put the item 2 units right so it rolls at the crowd.
  Make(Ids::kMetalBallSystem, Vec3(2.f, 0.f, 30.f));
  engine.Run(2);
  ASSERT_EQ(crowd->characterCount, 5);
  // Here the crowd has to walk: its own arrival at the item's trigger releases the ball, and no
  // test code calls the trigger.
  crowd->StartMovement();
  RunTo(6.5);
  EXPECT_LT(crowd->characterCount, 5);
  ASSERT_FALSE(deadBy.empty());
  for (int id : deadBy) EXPECT_EQ(id, Ids::kMetalBallSystem);
}

}  // namespace
}  // namespace hc
