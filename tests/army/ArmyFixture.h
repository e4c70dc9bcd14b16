/*
 * Builds a small playable crowd and records what it asks of the rest of the game. SetUp registers
 * the "Soldier" and "Boss" templates and fills ArmyLinks with callbacks that write into the
 * fixture's members; MakeCrowd then builds the objects and steps the engine until soldiers and
 * bosses exist. A test acts on the crowd and reads the counters, lists and log lines afterwards.
 * ArmyLinks, Templates and the log observer are global, so TearDown detaches the callbacks that
 * hold the fixture's address.
 */
#pragma once
// A crowd on a bare follower object, with soldier and boss templates that carry every weapon model,
// and recording links in place of the level's session flow and the bullet pool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "army/ArmyLinks.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/WorldLabel.h"

namespace hc::test {

// Gives the template root a controller, an animator and 13 inactive gun models whose list position
// equals their bullet type, so a recorded type tells which gun asked. Bosses get three armour
// models as well.
inline void BuildSoldier(GameObject& root, bool boss) {
  auto* c = root.AddComponent<CharacterController>();
  c->isBoss = boss;
  c->charAC = root.AddComponent<Animator>();
  c->bloodParticle = "";
  for (int i = 0; i < 13; ++i) {
    GameObject* model = root.scene().CreateObject("Gun" + std::to_string(i), &root.transform());
    model->SetActive(false);
    Gun g;
    g.gunObject = model;
    g.bulletType = i;
    // With a base of 1 s, a rate of 60 means one shot a second (see the FireInterval test).
    g.fireRate = 60;
    c->guns.push_back(g);
  }
  if (boss)
    for (int i = 0; i < 3; ++i) {
      GameObject* armour = root.scene().CreateObject("Armour" + std::to_string(i), &root.transform());
      armour->SetActive(false);
      c->bossArmors.emplace_back(armour);
    }
}

class ArmyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears whatever an earlier test left before the new callbacks go in.
    ArmyLinks::Reset();
    Templates::Register("Soldier", [](GameObject& root) { BuildSoldier(root, false); });
    Templates::Register("Boss", [](GameObject& root) { BuildSoldier(root, true); });
    ArmyLinks& l = ArmyLinks::Get();
    l.levelFail = [this] { ++levelFails; };
    l.sendLevelFailed = [this](int, int, bool finish) { failedEvents.push_back(finish); };
    // Returning null records the request without a bullet being fired; tests that need real
    // bullets replace this link.
    l.getBullet = [this](int type) -> GameObject* {
      bulletTypes.push_back(type);
      return nullptr;
    };
    l.changeSpawner = [this] { ++spawnerChanges; };
    l.finishPlaces = [this] { return places; };
    // Evaluated at each call, so a change to the remote member is seen by the next reader.
    l.remote = [this] { return remote; };
    Log::SetObserver([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    ArmyLinks::Reset();
  }

  // A crowd of `soldiers` (and the bosses of "upgrade2_level" 1: none) after its first frame.
  CharacterParent& MakeCrowd(int soldiers, bool run = true) {
    // The crowd reads its size from the preferences in its first frame, so this must precede the
    // steps below.
    engine.prefs().SetInt("upgrade0_level", soldiers);
    Scene& s = engine.scene();
    follower = s.CreateObject("Follower");
    GameObject* crowdObject = s.CreateObject("Crowd", &follower->transform());
    GameObject* collector = s.CreateObject("Collector", &crowdObject->transform());
    GameObject* label = s.CreateObject("Label", &crowdObject->transform());
    GameObject* left = s.CreateObject("LeftEdge", &follower->transform());
    GameObject* right = s.CreateObject("RightEdge", &follower->transform());
    // A road from -5 to 5; the steering limits in the tests are shares of these edges.
    left->transform().SetLocalPosition(Vec3(-5, 0, 0));
    right->transform().SetLocalPosition(Vec3(5, 0, 0));
    crowd = crowdObject->AddComponent<CharacterParent>();
    crowd->characterCollector = collector;
    crowd->countCanvas = label;
    crowd->countText = label->AddComponent<WorldLabel>();
    crowd->leftEdgeT = left;
    crowd->rightEdgeT = right;
    engine.Step(1 / 60.f);  // soldiers at once
    engine.Step(1 / 60.f);  // bosses one frame later
    if (run) crowd->StartMovement();
    return *crowd;
  }

  // A gate with two bare panels named after their operation.
  GameObject* MakePanel(const std::string& name, GameObject** gateOut = nullptr);

  // The invariant to check after every change of the crowd: the count, the list length and the
  // number on the label agree, and the count is not negative. A null crowd leaves only this
  // helper, not the calling test.
  void ExpectConsistent() const {
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->characterCount, static_cast<int>(crowd->charList.size()));
    EXPECT_GE(crowd->characterCount, 0);
    if (crowd->countText) {
      EXPECT_EQ(crowd->countText->text, std::to_string(crowd->characterCount));
    }
  }

  // Counts the log lines that contain the text; a line with two matches still counts once.
  int Count(const std::string& needle) const {
    int n = 0;
    for (const std::string& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
  }

  std::vector<std::string> logLines;  // outlives the engine
  Engine engine;
  ArmyRemote remote;
  GameObject* follower = nullptr;
  CharacterParent* crowd = nullptr;
  int levelFails = 0;
  int spawnerChanges = 0;
  std::vector<bool> failedEvents;
  std::vector<int> bulletTypes;
  std::vector<Transform*> places;
};

}  // namespace hc::test
