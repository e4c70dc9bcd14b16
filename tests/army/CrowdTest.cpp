#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ArmyFixture.h"
#include "army/ArmyTemplates.h"
#include "army/ControllerMergingGate.h"
#include "army/CrowdRules.h"
#include "army/DoorController.h"
#include "army/DoorSystem.h"

namespace hc::test {

// The crowd takes the operation from the panel's name, so the name is the whole setup. The panel
// under test is child 0 of the gate and "Other_1" is child 1.
GameObject* ArmyTest::MakePanel(const std::string& name, GameObject** gateOut) {
  Scene& s = engine.scene();
  GameObject* gate = s.CreateObject("Gate");
  gate->AddComponent<DoorSystem>();
  GameObject* panel = s.CreateObject(name, &gate->transform());
  panel->SetTag("Door");
  s.CreateObject("Other_1", &gate->transform())->SetTag("Door");
  if (gateOut) *gateOut = gate;
  return panel;
}

namespace {

TEST_F(ArmyTest, StartSpawnsSoldiersThenBossesNextFrame) {
  // Built by hand instead of through MakeCrowd, which steps twice and would hide the frame between
  // soldiers and bosses.
  engine.prefs().SetInt("upgrade0_level", 5);
  engine.prefs().SetInt("upgrade2_level", 5);
  Scene& s = engine.scene();
  GameObject* f = s.CreateObject("Follower");
  GameObject* c = s.CreateObject("Crowd", &f->transform());
  GameObject* label = s.CreateObject("Label", &c->transform());
  crowd = c->AddComponent<CharacterParent>();
  crowd->countCanvas = label;
  crowd->countText = label->AddComponent<WorldLabel>();
  engine.Step(1 / 60.f);
  EXPECT_EQ(crowd->characterCount, 5);
  // Five soldiers and no boss yet: 3 + 5 / 20 = 3.25.
  EXPECT_NEAR(label->transform().localPosition().y, 3.f + 5.f / 20.f, 1e-5f);
  engine.Step(1 / 60.f);
  ASSERT_EQ(crowd->characterCount, 7);
  ASSERT_EQ(crowd->bossCharList.size(), 2u);
  // Upgrade level 5 gives two bosses; the first has armour 2 and the last (5 + 1) mod 3 = 0.
  EXPECT_EQ(crowd->bossCharList[0]->bossLevel, 2);
  EXPECT_EQ(crowd->bossCharList[1]->bossLevel, 0);
  // GetCharacterCount leaves the bosses out, whereas characterCount holds all seven.
  EXPECT_EQ(crowd->GetCharacterCount(), 5);
  // The bosses lift the label by 1 and count as heads too: 3 + 1 + 7 / 20 = 4.35.
  EXPECT_NEAR(label->transform().localPosition().y, 3.f + 1.f + 7.f / 20.f, 1e-5f);
  ExpectConsistent();
  // Nobody runs before the start.
  for (auto& r : crowd->charList) EXPECT_FALSE(r->isMoving);
  crowd->StartMovement();
  for (auto& r : crowd->charList) EXPECT_TRUE(r->isMoving);
}

// Labels belong to their objects: a used gate's panel texts are gone before it is under the road
// (the other panel's too), and the crowd's head-count goes with its last soldier.
TEST_F(ArmyTest, LabelsGoWithTheirObjects) {
  RegisterArmyTemplates();
  MakeCrowd(4);
  GameObject* gate = engine.scene().Instantiate("LevelItem.ArithmeticGate");
  ASSERT_NE(gate, nullptr);
  std::vector<WorldLabel*> labels;
  gate->GetComponentsInChildren<WorldLabel>(labels);
  ASSERT_EQ(labels.size(), 2u);
  auto shown = [](const WorldLabel* l) { return l->isActiveAndEnabled() && l->color.a > 0.01f; };
  for (WorldLabel* l : labels) EXPECT_TRUE(shown(l));
  GameObject* panel = &gate->transform().GetChild(1)->gameObject();
  crowd->HandleTrigger(*panel);
  engine.RunSeconds(DoorSystem::kLabelFadeSeconds + 0.1);
  EXPECT_GT(labels[0]->worldPosition().y, 0.f) << "the texts are gone before they reach the road";
  for (WorldLabel* l : labels) EXPECT_FALSE(shown(l)) << l->text;
  engine.RunSeconds(2.0);
  for (WorldLabel* l : labels) EXPECT_FALSE(shown(l)) << l->text;

  GameObject* label = crowd->countCanvas.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->activeInHierarchy());
  while (!crowd->charList.empty()) crowd->RemovePlayer(*crowd->charList.back().Get());
  EXPECT_EQ(crowd->characterCount, 0);
  EXPECT_FALSE(label->activeInHierarchy()) << "no \"0\" over an empty road";
}

// On a win the survivors stop firing and cheer, standing or running.
TEST_F(ArmyTest, TheWinnersCheer) {
  RegisterArmyTemplates();  // the soldiers' own pose rules
  MakeCrowd(3);
  crowd->StopFireSystem();
  engine.Step(1 / 60.f);
  for (const auto& r : crowd->charList) {
    const Animator* a = r.Get()->charAC.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetBool("isWin"));
    EXPECT_EQ(a->pose(), AnimPose::Dancing);
  }
}

TEST_F(ArmyTest, GatePanelsByName) {
  struct Case {
    int start;
    const char* panel;
    int after;
  };
  // Divide_3 takes 10 to 3.33 and so to 3; Multiply_0.5 takes 7 to 3.5 and so to 3. The last four
  // names leave the crowd as it was: an unknown operation, a division by 0, no separator and no
  // number.
  const Case cases[] = {{13, "Multiply_2", 26}, {10, "Divide_3", 3},    {13, "Add_0", 13},   {10, "Add_5", 15},
                        {10, "Subtract_3", 7},  {7, "Multiply_0.5", 3}, {10, "Power_3", 10}, {10, "Divide_0", 10},
                        {10, "Door", 10},       {10, "Multiply_", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // The old crowd goes with its scene; MakeCrowd then replaces the pointers that the fixture
    // still holds to it.
    engine.scene().Clear();
    logLines.clear();
    MakeCrowd(c.start);
    ASSERT_EQ(crowd->characterCount, c.start);
    GameObject* gate = nullptr;
    GameObject* panel = MakePanel(c.panel, &gate);
    const float gateY = gate->transform().position().y;
    crowd->HandleTrigger(*panel);
    EXPECT_EQ(crowd->characterCount, c.after);
    ExpectConsistent();
    // Long enough for the gate to sink and the leavers to fall, neither of which may change the
    // count a second time.
    engine.RunSeconds(2.5);
    ExpectConsistent();
    EXPECT_EQ(crowd->characterCount, c.after);
    // Names that can be read sink the gate even when they change nothing, so Divide_0 belongs
    // here; the unknown and the malformed names do not.
    const bool known = std::string(c.panel).find('_') != std::string::npos && std::string(c.panel) != "Multiply_" &&
                       std::string(c.panel).rfind("Power", 0) != 0;
    if (known) {
      EXPECT_NEAR(gate->transform().position().y, gateY - 5.f, 1e-3f) << "the gate sinks";
    }
    // Passing the other panel of a sunk gate changes nothing.
    crowd->HandleTrigger(gate->transform().GetChild(1)->gameObject());
    EXPECT_EQ(crowd->characterCount, c.after);
  }
}

TEST_F(ArmyTest, BadPanelsLogOnce) {
  MakeCrowd(10);
  crowd->HandleTrigger(*MakePanel("Door"));
  crowd->HandleTrigger(*MakePanel("Divide_0"));
  // The quotes are part of the search, so it finds the line that cites the panel's name and not
  // other text with the word in it.
  EXPECT_EQ(Count("\"Door\""), 1);
  EXPECT_EQ(Count("divides by 0"), 1);
  EXPECT_EQ(crowd->characterCount, 10);
}

TEST_F(ArmyTest, ShrinkingLeavesVisiblyAndKeepsTheCountTrue) {
  MakeCrowd(10);
  // Leavers drop out of charList at once, so a copy made beforehand is the way to follow them
  // while they fall.
  std::vector<Ref<CharacterController>> before = crowd->charList;
  crowd->StartDoorSpawnCoroutine(-7);
  EXPECT_EQ(crowd->characterCount, 3);
  ExpectConsistent();
  int leaving = 0;
  for (auto& r : before)
    if (r && r->isLeaving) {
      ++leaving;
      EXPECT_TRUE(r->gameObject().activeSelf()) << "a leaving soldier is still seen falling away";
    }
  EXPECT_EQ(leaving, 7);
  engine.RunSeconds(1.0);
  int pooled = 0;
  for (auto& r : before)
    if (r && !r->gameObject().activeSelf()) ++pooled;
  EXPECT_EQ(pooled, 7);
  // All seven are waiting in the pool for reuse, and going there has not been taken for a defeat.
  EXPECT_EQ(ArmyLinks::Get().characterPool.size(), 7u);
  EXPECT_EQ(levelFails, 0);
  // Pooled soldiers come back first when the crowd grows again.
  crowd->StartDoorSpawnCoroutine(7);
  EXPECT_EQ(crowd->characterCount, 10);
  EXPECT_TRUE(ArmyLinks::Get().characterPool.empty());
  // A soldier from the pool must have its leaving flag cleared, or it would count as a member
  // while still marked as gone.
  for (auto& r : crowd->charList) EXPECT_FALSE(r->isLeaving);
  ExpectConsistent();
}

TEST_F(ArmyTest, TheSoldiersFarthestBackLeaveFirst) {
  MakeCrowd(4);
  // The crowd faces the way the road runs: its -Z is behind it.
  for (size_t i = 0; i < crowd->charList.size(); ++i)
    crowd->charList[i]->transform().SetLocalPosition(Vec3(0, 0, -static_cast<float>(i)));
  // Standing at z -3, this one is behind the other three at 0, -1 and -2.
  Ref<CharacterController> last = crowd->charList[3];
  crowd->StartDoorSpawnCoroutine(-1);
  EXPECT_TRUE(last->isLeaving);
  EXPECT_EQ(crowd->characterCount, 3);

  // A leaver from the middle of the list: the others keep their order.
  std::vector<Ref<CharacterController>> before = crowd->charList;  // z 0, -1, -2
  // Moved to -5, the middle soldier is now behind the one at -2, so list position and distance
  // disagree and distance must win.
  before[1]->transform().SetLocalPosition(Vec3(0, 0, -5));
  crowd->StartDoorSpawnCoroutine(-1);
  EXPECT_TRUE(before[1]->isLeaving);
  ASSERT_EQ(crowd->charList.size(), 2u);
  EXPECT_EQ(crowd->charList[0].Get(), before[0].Get());
  EXPECT_EQ(crowd->charList[1].Get(), before[2].Get());
  ExpectConsistent();
}

TEST_F(ArmyTest, SoldiersEquallyFarBackLeaveInListOrder) {
  // Pairs of soldiers stand side by side, each pair one unit behind the one before (a crowd big
  // enough that sorting it is not a simple insertion). Of a pair that only half leaves, the one
  // that joined first goes; a second removal in a row (the working lists reused, the crowd
  // smaller) follows the same rule.
  MakeCrowd(40);
  std::vector<Ref<CharacterController>> s = crowd->charList;
  ASSERT_EQ(s.size(), 40u);
  for (size_t i = 0; i < s.size(); ++i)
    s[i]->transform().SetLocalPosition(Vec3(static_cast<float>(i % 2), 0, -static_cast<float>(i / 2)));
  crowd->StartDoorSpawnCoroutine(-21);  // pairs 10-19 and the first of pair 9
  // Pair p holds soldiers 2p and 2p + 1. The 21 leavers are therefore 20 to 39 and, from pair 9,
  // number 18 but not 19.
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i]->isLeaving, i >= 20 || i == 18) << "soldier " << i;
  crowd->StartDoorSpawnCoroutine(-3);  // the rest of pair 9, then all of pair 8
  // Number 19 is now the farthest back, followed by 16 and 17, which leaves exactly 0 to 15.
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i]->isLeaving, i >= 16) << "soldier " << i;
  ASSERT_EQ(crowd->charList.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(crowd->charList[i].Get(), s[i].Get()) << "the stayers keep their order";
  EXPECT_EQ(crowd->characterCount, 16);
  ExpectConsistent();
}

TEST_F(ArmyTest, LosingEverySoldierFailsOnce) {
  MakeCrowd(3);
  // Asking for five out of three empties the crowd without taking the count below zero.
  crowd->StartDoorSpawnCoroutine(-5);
  EXPECT_EQ(crowd->characterCount, 0);
  ExpectConsistent();
  EXPECT_FALSE(crowd->isMoving);
  // A second loss on an empty crowd must not report the defeat again.
  crowd->StartDoorSpawnCoroutine(-5);
  EXPECT_EQ(crowd->characterCount, 0);
  EXPECT_EQ(levelFails, 1);
  ASSERT_EQ(failedEvents.size(), 1u);
  // False because the finish had not been reached; FinishPlacesAndOutcome covers the other value.
  EXPECT_FALSE(failedEvents[0]);
  EXPECT_TRUE(CharacterParent::LastRun().failed);
}

// However many die at once, in whatever order, and whether the list is read between the deaths or
// not, the others keep the order they joined in; a gate taking soldiers and a newcomer between the
// deaths change nothing of that.
TEST_F(ArmyTest, DeathsLeaveTheOthersInTheirOrder) {
  struct Case {
    const char* name;
    int soldiers;
    int every;  // soldier i dies when (i + offset) % every == 0
    int offset;
    bool backwards;  // the deaths come from the back of the list
    bool readBetween;
  };
  const Case cases[] = {
      {"every third", 60, 3, 0, false, false},
      {"every other, from the back, read between", 60, 2, 1, true, true},
      {"all but the last", 40, 40, 1, false, false},  // i = 39 lives
      {"a big crowd, most of it", 3000, 10, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Clear();
    MakeCrowd(c.soldiers);
    const std::vector<Ref<CharacterController>> joined = crowd->charList;
    ASSERT_EQ(joined.size(), static_cast<size_t>(c.soldiers));
    std::vector<Ref<CharacterController>> alive;
    std::vector<size_t> dying;
    for (size_t i = 0; i < joined.size(); ++i) {
      const bool dies = c.every == 40 ? i != joined.size() - 1 : (i + static_cast<size_t>(c.offset)) % c.every == 0;
      if (dies)
        dying.push_back(i);
      else
        alive.push_back(joined[i]);
    }
    if (c.backwards) std::reverse(dying.begin(), dying.end());
    for (size_t i : dying) {
      joined[i]->Die();
      if (c.readBetween) ExpectConsistent();
    }
    ExpectConsistent();
    ASSERT_EQ(crowd->charList.size(), alive.size());
    for (size_t i = 0; i < alive.size(); ++i) EXPECT_EQ(crowd->charList[i].Get(), alive[i].Get()) << "soldier " << i;

    // A dead soldier dying again, a gate taking the one farthest back, a newcomer, then more deaths.
    joined[dying.front()]->Die();
    EXPECT_EQ(crowd->characterCount, static_cast<int>(alive.size()));
    for (size_t i = 0; i < alive.size(); ++i) alive[i]->transform().SetLocalPosition(Vec3(0, 0, i == 0 ? -50.f : 0.f));
    crowd->StartDoorSpawnCoroutine(-1);
    EXPECT_TRUE(alive.front()->isLeaving);
    alive.erase(alive.begin());
    crowd->CharacterSpawn(1, false);
    ASSERT_EQ(crowd->charList.size(), alive.size() + 1);
    alive.push_back(crowd->charList.back());
    for (size_t i = 0; i + 1 < alive.size(); i += 2) alive[i]->Die();
    std::vector<Ref<CharacterController>> left;
    for (size_t i = 1; i < alive.size(); i += 2) left.push_back(alive[i]);
    if (alive.size() % 2 == 1) left.push_back(alive.back());  // the newcomer, when it had no partner
    ExpectConsistent();
    ASSERT_EQ(crowd->charList.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(crowd->charList[i].Get(), left[i].Get()) << "survivor " << i;
  }
}

TEST_F(ArmyTest, DeathsAndFallsLeaveTheCrowdOnce) {
  MakeCrowd(4);
  Ref<CharacterController> a = crowd->charList[0];
  Ref<CharacterController> b = crowd->charList[1];
  a->Die();
  // The second call finds the soldier already out of the crowd and must not lower the count again.
  a->Die();
  EXPECT_EQ(crowd->characterCount, 3);
  b->Fall();
  EXPECT_EQ(crowd->characterCount, 2);
  EXPECT_TRUE(b->gameObject().activeSelf()) << "a falling soldier drops until it meets the hazard below";
  // The count fell when the soldier left the road, so landing only puts it away.
  b->FallDie();
  EXPECT_EQ(crowd->characterCount, 2);
  EXPECT_FALSE(b->gameObject().activeSelf());
  // A soldier reaching the fall hazard without falling first leaves the crowd too.
  Ref<CharacterController> c = crowd->charList[0];
  c->FallDie();
  EXPECT_EQ(crowd->characterCount, 1);
  ExpectConsistent();
  // The three ways out, dying, falling then landing, and landing directly, each put the soldier
  // into the pool once.
  EXPECT_EQ(ArmyLinks::Get().characterPool.size(), 3u);
}

TEST_F(ArmyTest, ASoldierBackInThePoolForgetsItsFinishWalk) {
  // A soldier killed on its way to a finish place goes back to the pool; taken out again by a gate,
  // it must stay with the crowd and fire with one routine, not walk on to the old place.
  MakeCrowd(2);
  GameObject* place = engine.scene().CreateObject("Place");
  place->transform().SetPosition(Vec3(0, 0, 12));
  Ref<CharacterController> walker = crowd->charList[0];
  walker->FinishMovement(place->transform());
  engine.RunSeconds(0.2);
  walker->Die();
  crowd->CharacterSpawner(1, false);
  ASSERT_EQ(crowd->charList.back().Get(), walker.Get()) << "the gate takes the same soldier from the pool";
  const Vec3 start = walker->transform().localPosition();
  bulletTypes.clear();
  engine.RunSeconds(8.0);
  EXPECT_LT(glm::distance(walker->transform().localPosition(), start), 1.f) << "it walked off to the old place";
  EXPECT_FALSE(walker->isFinishSystem);
  // Two soldiers at 60 shots a minute for 8 s: 16 to 18 shots; the walk's end would start a second
  // routine about 1.5 s in, adding six more.
  EXPECT_LE(bulletTypes.size(), 18u);
  ExpectConsistent();
}

// A boss breaks up into its armour level plus two soldiers, who join the one already there: armour
// 2 gives 1 + 4 = 5.
TEST_F(ArmyTest, BossSplitsIntoSoldiers) {
  struct Case {
    int armour;
    int soldiers;
  };
  for (const Case& k : {Case{0, 2}, Case{1, 3}, Case{2, 4}}) {
    engine.scene().Clear();
    MakeCrowd(1);
    engine.prefs().SetInt("upgrade2_level", 2);
    crowd->SetBossUpgrade(2);
    // New bosses do not appear in the call itself, so frames have to pass before bossCharList can
    // be read.
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    ASSERT_EQ(crowd->bossCharList.size(), 1u);
    Ref<CharacterController> boss = crowd->bossCharList[0];
    // Set after the boss has arrived, replacing the armour that its upgrade level gave it.
    boss->SetBossStatus(k.armour);
    boss->Die();
    EXPECT_EQ(crowd->characterCount, 1 + k.soldiers) << "armour " << k.armour;
    EXPECT_TRUE(crowd->bossCharList.empty());
    EXPECT_EQ(ArmyLinks::Get().bossCharacterPool.size(), 1u);
    ExpectConsistent();
    // Emptied so that the next round's check for one pooled boss counts that round alone.
    ArmyLinks::Get().bossCharacterPool.clear();
  }
}

TEST_F(ArmyTest, LastBossSplittingKeepsTheCrowdAlive) {
  MakeCrowd(1);
  crowd->SetBossUpgrade(2);
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  // Leaves the boss as the only member, so its death would end the run if the split did not bring
  // in soldiers in time.
  crowd->charList[0]->Die();
  ASSERT_EQ(crowd->characterCount, 1);
  crowd->bossCharList[0]->SetBossStatus(0);
  crowd->bossCharList[0]->Die();
  EXPECT_EQ(crowd->characterCount, 2);
  EXPECT_EQ(levelFails, 0);
}

TEST_F(ArmyTest, MergeGateTable) {
  struct Case {
    int regular;
    int threshold;
    int survivors;
    int bosses;
    const char* counter;
  };
  const Case cases[] = {{25, 10, 5, 2, "25/10"},
                        {10, 10, 1, 1, "10/10"},
                        {9, 10, 9, 0, "9/10"},
                        {12, 0, 12, 0, "12/0"},
                        {205, 20, 5, 10, "205/20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    engine.scene().Clear();
    remote.mergeGateThreshold = c.threshold;
    remote.mergeGateType = 1;
    MakeCrowd(c.regular);
    GameObject* gateObject = engine.scene().CreateObject("MergeGate");
    gateObject->AddComponent<DoorSystem>();
    GameObject* text = engine.scene().CreateObject("Counter", &gateObject->transform());
    text->AddComponent<WorldLabel>();
    GameObject* trigger = engine.scene().CreateObject("Trigger", &gateObject->transform());
    trigger->SetTag("MergeDoor");
    auto* merge = gateObject->AddComponent<ControllerMergingGate>();
    merge->counterTextObject = text;
    merge->isFullGate = false;
    // Added at run time: the creation hooks have run, read the counter text again.
    merge->counterText = text->GetComponent<WorldLabel>();
    const std::vector<Ref<CharacterController>> joined = crowd->charList;
    crowd->HandleTrigger(*trigger);
    EXPECT_EQ(crowd->GetCharacterCount(), c.survivors);
    // The ones that joined first give their lives; the last to join survive, in their order.
    ASSERT_EQ(crowd->charList.size(), static_cast<size_t>(c.survivors));
    for (int i = 0; i < c.survivors; ++i)
      EXPECT_EQ(crowd->charList[static_cast<size_t>(i)].Get(),
                joined[joined.size() - static_cast<size_t>(c.survivors - i)].Get());
    EXPECT_EQ(text->GetComponent<WorldLabel>()->text, c.counter);
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    EXPECT_EQ(static_cast<int>(crowd->bossCharList.size()), c.bosses);
    EXPECT_EQ(crowd->characterCount, c.survivors + c.bosses);
    for (auto& b : crowd->bossCharList) {
      EXPECT_EQ(b->bossLevel, 0);
      EXPECT_TRUE(b->isMoving) << "merged bosses run and fire at once";
    }
    ExpectConsistent();
  }
}

// A merge gate has the crowd make the bosses it can give a crowd of the starting size ahead, and
// the bosses it then forms are those, placed and running like new ones.
TEST_F(ArmyTest, MergeGateBossesAreMadeAheadAndReused) {
  remote.isMergeGateActive = true;
  remote.mergeGateThreshold = 10;
  remote.mergeGateType = 1;
  engine.prefs().SetInt("upgrade0_level", 25);
  MakeCrowd(25);
  const int bossesBefore = static_cast<int>(crowd->bossCharList.size());
  GameObject* gateObject = engine.scene().CreateObject("MergeGate");
  gateObject->AddComponent<DoorSystem>();
  GameObject* trigger = engine.scene().CreateObject("Trigger", &gateObject->transform());
  trigger->SetTag("MergeDoor");
  auto* merge = gateObject->AddComponent<ControllerMergingGate>();
  merge->isFullGate = false;
  engine.Step(1 / 60.f);
  ASSERT_EQ(crowd->spareBossCount(), 2) << "25 soldiers make 2 bosses at a threshold of 10";
  crowd->HandleTrigger(*trigger);
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  EXPECT_EQ(crowd->spareBossCount(), 0);
  ASSERT_EQ(static_cast<int>(crowd->bossCharList.size()), bossesBefore + 2);
  for (size_t i = static_cast<size_t>(bossesBefore); i < crowd->bossCharList.size(); ++i) {
    CharacterController* b = crowd->bossCharList[i].Get();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->isBoss);
    EXPECT_TRUE(b->isMoving) << "merged bosses run and fire at once";
    EXPECT_EQ(b->transform().parent(), &crowd->characterCollector->transform());
    EXPECT_LT(glm::length(b->transform().localPosition()), 0.5f);
  }
  ExpectConsistent();
}

TEST_F(ArmyTest, MergeGateFormsByRemoteType) {
  struct Case {
    bool active;
    int type;
    bool full;
    bool stays;
  };
  // Type 1 keeps the partial form and type 2 the full one. Type 0 keeps neither, and neither does
  // an inactive remote.
  const Case cases[] = {{true, 1, true, false},
                        {true, 1, false, true},
                        {true, 0, false, false},
                        {true, 2, true, true},
                        {false, 0, true, false}};
  for (const Case& c : cases) {
    remote.isMergeGateActive = c.active;
    remote.mergeGateType = c.type;
    Templates::Register("test.merge",
                        [&](GameObject& root) { root.AddComponent<ControllerMergingGate>()->isFullGate = c.full; });
    // The Ref turns empty when the gate destroys itself, which a plain pointer could not show.
    Ref<GameObject> gate(engine.scene().Instantiate("test.merge"));
    engine.Step(1 / 60.f);
    EXPECT_EQ(static_cast<bool>(gate), c.stays) << "type " << c.type << " full " << c.full;
  }
}

TEST_F(ArmyTest, DoorControllerPanelRunsThroughTheTriggerInterface) {
  MakeCrowd(10);
  GameObject* gate = engine.scene().CreateObject("Gate");
  gate->AddComponent<DoorSystem>();
  GameObject* a = engine.scene().CreateObject("A", &gate->transform());
  GameObject* b = engine.scene().CreateObject("B", &gate->transform());
  auto* da = a->AddComponent<DoorController>();
  da->doorType = DoorType::Divide;
  da->doorValue = 4;
  // Both panels refer to the same DoorSystem; that shared state is how the second one knows the
  // gate has been used.
  da->doorSystem = gate->GetComponent<DoorSystem>();
  auto* db = b->AddComponent<DoorController>();
  db->doorType = DoorType::Multiply;
  db->doorValue = 3;
  db->doorSystem = gate->GetComponent<DoorSystem>();
  // 10 / 4 is 2.5, cut to 2. If the other panel still worked, its factor of 3 would make 6.
  crowd->HandleTrigger(*a);
  EXPECT_EQ(crowd->characterCount, 2);
  crowd->HandleTrigger(*b);
  EXPECT_EQ(crowd->characterCount, 2) << "the other panel of a passed gate does nothing";
  ExpectConsistent();
}

TEST_F(ArmyTest, EdgesAndSteering) {
  remote.isScalingSystem = false;
  MakeCrowd(13);
  EXPECT_NEAR(crowd->edgeRate, 0.8f, 1e-5f);
  // One request asks for 25 units, so the crowd is at its limit from the first frame; the rest
  // show that it stays there. The limit is 5 x 0.8 = 4.
  for (int i = 0; i < 30; ++i) {
    crowd->SetHorizontalMovement(1.f, 0.f);
    engine.Step(1 / 60.f);
  }
  EXPECT_NEAR(crowd->transform().localPosition().x, 4.f, 1e-4f);
  crowd->isMoving = false;
  crowd->SetHorizontalMovement(-1.f, 0.f);
  EXPECT_NEAR(crowd->transform().localPosition().x, 4.f, 1e-4f) << "requests while not moving do nothing";
}

TEST_F(ArmyTest, GunPickupByName) {
  MakeCrowd(3);
  GameObject* pickup = engine.scene().CreateObject("Gun_8");
  // A gun pick-up carries the same tag as a gate panel; the "Gun" in its name tells them apart.
  pickup->SetTag("Door");
  Ref<GameObject> ref(pickup);
  crowd->HandleTrigger(*pickup);
  EXPECT_EQ(crowd->activeGunIndex, 8);
  for (auto& r : crowd->charList) {
    EXPECT_EQ(r->activeGunIndex, 8);
    // Gun 8 uses a run animation of its own, so the pick-up has to change the animator as well as
    // the weapon.
    EXPECT_TRUE(r->charAC->GetBool("isShuriken"));
  }
  // Destruction takes effect during the step, so the reference is checked after it.
  engine.Step(1 / 60.f);
  EXPECT_FALSE(ref) << "the pick-up is destroyed";
  GameObject* again = engine.scene().CreateObject("Gun_8");
  again->SetTag("Door");
  Ref<GameObject> againRef(again);
  crowd->HandleTrigger(*again);
  engine.Step(1 / 60.f);
  EXPECT_FALSE(againRef) << "the same gun again is still picked up";
  EXPECT_EQ(crowd->activeGunIndex, 8);
}

TEST_F(ArmyTest, FinishPlacesAndOutcome) {
  MakeCrowd(7);
  Scene& s = engine.scene();
  std::vector<GameObject*> placeObjects;
  for (int i = 0; i < 3; ++i) {
    placeObjects.push_back(s.CreateObject("Place" + std::to_string(i)));
    placeObjects.back()->transform().SetPosition(Vec3(static_cast<float>(i) * 2.f, 0, 30));
    places.push_back(&placeObjects.back()->transform());
  }
  int raised = 0;
  // The event is static and the callback refers to a local counter, so it is unsubscribed once
  // both triggers have been handled.
  auto token = CharacterParent::OnFinishReached().Subscribe([&] { ++raised; });
  GameObject* finish = s.CreateObject("Finish");
  finish->SetTag("Finish");
  crowd->HandleTrigger(*finish);
  // Touching the finish again must neither raise the event nor count the arrivals twice.
  crowd->HandleTrigger(*finish);
  CharacterParent::OnFinishReached().Unsubscribe(token);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(CharacterParent::FinishReached());
  EXPECT_EQ(CharacterParent::ArrivedCount(), 7);
  EXPECT_FALSE(crowd->isMoving);
  EXPECT_EQ(crowd->transform().parent(), nullptr) << "the crowd leaves the follower";
  EXPECT_FALSE(follower->activeSelf());
  // Seven soldiers share three places in turn, so the places get 3, 2 and 2 of them.
  const int expectedPlace[] = {0, 1, 2, 0, 1, 2, 0};
  for (size_t i = 0; i < crowd->charList.size(); ++i) {
    EXPECT_TRUE(crowd->charList[i]->isFinishSystem);
    EXPECT_EQ(crowd->charList[i]->finishTarget.Get(), placeObjects[static_cast<size_t>(expectedPlace[i])]);
  }
  // Time enough to cover the 30 units to the places; each soldier must end exactly on its own.
  engine.RunSeconds(6.0);
  for (size_t i = 0; i < crowd->charList.size(); ++i)
    EXPECT_NEAR(glm::distance(crowd->charList[i]->transform().position(),
                              placeObjects[static_cast<size_t>(expectedPlace[i])]->transform().position()),
                0.f, 1e-3f);
  // A soldier lost at the finish fails the level with the finish flag.
  for (auto r : std::vector<Ref<CharacterController>>(crowd->charList)) r->Die();
  // Seven deaths give one event, because the level fails only when the last one falls.
  ASSERT_EQ(failedEvents.size(), 1u);
  EXPECT_TRUE(failedEvents[0]);
}

TEST_F(ArmyTest, BendsChangeTheSpawnerOnce) {
  MakeCrowd(2);
  GameObject* bend = engine.scene().CreateObject("Bend");
  bend->SetTag("Rotater");
  crowd->HandleTrigger(*bend);
  // The same bend again is ignored; a different bend object counts afresh.
  crowd->HandleTrigger(*bend);
  EXPECT_EQ(spawnerChanges, 1);
  GameObject* next = engine.scene().CreateObject("Bend2");
  next->SetTag("Rotater");
  crowd->HandleTrigger(*next);
  EXPECT_EQ(spawnerChanges, 2);
}

TEST_F(ArmyTest, ClosestCharacter) {
  MakeCrowd(3);
  for (size_t i = 0; i < 3; ++i) crowd->charList[i]->transform().SetPosition(Vec3(static_cast<float>(i) * 3.f, 0, 0));
  EXPECT_EQ(crowd->GetClosestCharacter(Vec3(0, 0, 0)), &crowd->charList[0]->transform())
      << "a soldier standing exactly on the point is the closest";
  // The soldiers stand at x 0, 3 and 6, so from 5 the distances are 5, 2 and 1 and the third is
  // nearest.
  EXPECT_EQ(crowd->GetClosestCharacter(Vec3(5, 0, 0)), &crowd->charList[2]->transform());
  crowd->StartDoorSpawnCoroutine(-3);
  // An empty crowd has no closest soldier, so callers have to expect null.
  EXPECT_EQ(crowd->GetClosestCharacter(Vec3(0)), nullptr);
}

TEST_F(ArmyTest, FireIntervalOfSoldiersAndBosses) {
  MakeCrowd(1);
  CharacterController& soldier = *crowd->charList[0];
  soldier.SetFireSystem(3, false);
  const int before = soldier.shotsFired;
  engine.RunSeconds(10.3);
  // No bullet pool here: the shots are asked for but none is fired.
  EXPECT_EQ(soldier.shotsFired, before);
  // One request a second for 10.3 s gives about ten; the tolerance allows for where the first shot
  // falls.
  EXPECT_NEAR(static_cast<double>(bulletTypes.size()), 10.0, 1.0);
  bulletTypes.clear();
  crowd->SetBossUpgrade(2);
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  CharacterController& boss = *crowd->bossCharList[0];
  boss.SetBossStatus(2);
  boss.StartSystem(3, false);
  // Both record into the same list, so the soldier must be silent before the boss's shots are
  // counted.
  soldier.StopFireSystem();
  engine.RunSeconds(5.1);
  EXPECT_NEAR(static_cast<double>(bulletTypes.size()), 20.0, 2.0) << "armour 2 fires every 0.25 s";
}

TEST_F(ArmyTest, TheFireRateUpgradeSpeedsUpTheSoldiersShotsWithoutCompounding) {
  // "FireRateLevel" 5 at 20 %: 60 + 5 x (60 div 20) = 75 shots a minute, at every take-up.
  engine.prefs().SetInt("FireRateLevel", 5);
  remote.fireRateIncreaseAmount = 20;
  MakeCrowd(1);
  CharacterController& soldier = *crowd->charList[0];
  for (int i = 0; i < 4; ++i) soldier.SetFireSystem(3, false);  // picked up again and again
  EXPECT_EQ(soldier.guns[3].fireRate, Gun::UpgradedFireRate(60, 5, 20));
  EXPECT_EQ(soldier.guns[3].fireRate, 75);
  bulletTypes.clear();
  engine.RunSeconds(20.0);
  EXPECT_NEAR(static_cast<double>(bulletTypes.size()), 25.0, 1.5) << "20 s at 75 a minute";
  // A percent that is not positive raises nothing, with one log line.
  remote.fireRateIncreaseAmount = 0;
  soldier.SetFireSystem(4, false);
  soldier.SetFireSystem(3, false);
  EXPECT_EQ(soldier.guns[3].fireRate, 60);
  EXPECT_LE(Count("FireRate_Upgrade_Percent is 0"), 1);  // once a process
}

TEST_F(ArmyTest, TripleShotAndTrails) {
  MakeCrowd(1);
  std::vector<GameObject*> bullets;
  ArmyLinks::Get().getBullet = [&](int) {
    GameObject* b = engine.scene().CreateObject("Bullet");
    // Starts inactive, so finding it active later proves that the soldier fired it.
    b->SetActive(false);
    bullets.push_back(b);
    return b;
  };
  CharacterController& soldier = *crowd->charList[0];
  soldier.StopFireSystem();
  // StopFireSystem keeps its handle and a kept handle blocks a new routine, so it is cleared
  // before the gun is started again.
  soldier.fireSystemCor.Clear();
  soldier.SetFireSystem(1, false);
  // Long enough for the first volley and too short for a second, so exactly three bullets are
  // expected.
  engine.RunSeconds(0.3);
  ASSERT_EQ(bullets.size(), 3u);
  for (GameObject* b : bullets) EXPECT_TRUE(b->activeSelf());
  const float yaw0 = bullets[0]->transform().eulerAngles().y;
  const float yaw2 = bullets[2]->transform().eulerAngles().y;
  // DeltaAngle takes the short way round: from 355 to 5 it gives 10, where plain subtraction would
  // give -350.
  EXPECT_NEAR(DeltaAngle(yaw0, yaw2), 10.f, 1e-3f);
  EXPECT_NEAR(glm::distance(bullets[0]->transform().position(), bullets[2]->transform().position()), 0.4f, 1e-4f);
}

TEST_F(ArmyTest, StoppedFireSystemStaysStoppedUntilTheFinish) {
  MakeCrowd(1);
  CharacterController& soldier = *crowd->charList[0];
  soldier.StopFireSystem();
  EXPECT_TRUE(soldier.charAC->GetBool("isIdle"));
  // Drops the requests made before the stop, so anything found later must come from a new routine.
  bulletTypes.clear();
  soldier.SetFireSystem(2, false);
  engine.RunSeconds(3.0);
  EXPECT_TRUE(bulletTypes.empty()) << "a kept handle means no new fire routine";
}

TEST_F(ArmyTest, EveryWayIntoTheCrowdStopsAtTheCap) {
  constexpr int kCap = CrowdRules::kMaxCrowd;
  MakeCrowd(10);
  // A gate worth far more than the cap only fills the crowd up; the label shows the real head-count.
  crowd->HandleTrigger(*MakePanel("Multiply_" + std::to_string(kCap)));
  EXPECT_EQ(crowd->characterCount, kCap);
  ExpectConsistent();
  EXPECT_EQ(Count("the crowd holds at most " + std::to_string(kCap)), 1);
  // Gates, upgrades and the soldiers a boss splits into add nothing to a full crowd.
  crowd->HandleTrigger(*MakePanel("Add_50"));
  crowd->CharacterSpawn(3, true);
  EXPECT_EQ(crowd->characterCount, kCap);
  // Nor do bosses (an upgrade's, one frame later) or a stickman waiting on the road.
  crowd->SetBossUpgrade(2);
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  EXPECT_TRUE(crowd->bossCharList.empty());
  GameObject* stickman = engine.scene().Instantiate("Soldier");
  ASSERT_NE(stickman, nullptr);
  crowd->AddCollectableChar(*stickman);
  EXPECT_EQ(crowd->characterCount, kCap);
  EXPECT_FALSE(stickman->activeSelf()) << "turned away to the pool";
  ExpectConsistent();
  EXPECT_EQ(Count("the crowd holds at most"), 1) << "said once a run";
  // Room made by a loss is filled again, up to the cap and no further.
  crowd->HandleTrigger(*MakePanel("Subtract_10"));
  EXPECT_EQ(crowd->characterCount, kCap - 10);
  crowd->HandleTrigger(*MakePanel("Add_4"));
  EXPECT_EQ(crowd->characterCount, kCap - 6);
  crowd->HandleTrigger(*MakePanel("Multiply_2"));
  EXPECT_EQ(crowd->characterCount, kCap);
  ExpectConsistent();
}

TEST_F(ArmyTest, CollectablesAndChangeCharacterSet) {
  MakeCrowd(3);
  // Changing the soldiers' look must leave the number of members and the label as they were.
  crowd->ChangeCharacterSet();
  EXPECT_EQ(crowd->characterCount, 3);
  ExpectConsistent();
}

}  // namespace
}  // namespace hc::test
