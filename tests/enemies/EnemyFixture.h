#pragma once
// A scene for the enemy tests: the army's real soldier templates and crowd rig, the enemy templates,
// a level controller, and helpers to place enemies and free-standing soldiers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "combat/CombatLinks.h"
#include "core/LevelController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemyTemplates.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hc::test {

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArmyLinks::Reset();
    CombatLinks::Reset();
    EnemyLinks::Reset();
    Random::Seed(7);
    Physics::SetGravity(Vec3(0.f, -9.81f, 0.f));
    RegisterArmyTemplates();
    RegisterEnemies();
    Log::SetObserver([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
    level = engine.scene().CreateObject("LevelController")->AddComponent<LevelController>();
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    ArmyLinks::Reset();
    CombatLinks::Reset();
    EnemyLinks::Reset();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1 / 50.f);
  }
  void Seconds(float s) { Frame(static_cast<int>(s * 50.f + 0.5f)); }

  // A crowd of `soldiers` at the origin (on a follower), after its first frames.
  CharacterParent& MakeCrowd(int soldiers, bool run = true) {
    engine.prefs().SetInt("upgrade0_level", soldiers);
    follower = engine.scene().CreateObject("Follower");
    // As on the road: the follower faces back along a road that runs along +Z, so the crowd faces +Z.
    follower->transform().SetRotation(AngleAxis(180.f, kUp));
    crowd = &BuildCrowd(engine.scene(), follower->transform());
    Frame(2);
    if (run) crowd->StartMovement();
    return *crowd;
  }

  // An active enemy of `type` at `at`, facing +Z, armed with `life` and standing still.
  Enemy& MakeEnemy(EnemyType type, const Vec3& at, int life = 2) {
    GameObject* go =
        engine.scene().Instantiate(std::string("Enemy.") + EnemyRules::EnemyTypeName(type), at, Quat(1, 0, 0, 0));
    EXPECT_NE(go, nullptr);
    Enemy* e = go->GetComponent<Enemy>();
    e->SetDefaults(life, 0.f, false, false);
    return *e;
  }

  // A soldier that is not part of any crowd, standing at `at`.
  CharacterController& MakeLooseSoldier(const Vec3& at) {
    GameObject* go = engine.scene().Instantiate("Soldier");
    go->transform().SetPosition(at);
    go->SetActive(true);
    return *go->GetComponent<CharacterController>();
  }

  EnemySpawner& MakeSpawner(const Vec3& at = Vec3(0, 0, 40)) {
    GameObject* go = engine.scene().Instantiate("LevelItem.EnemySpawner", at, AngleAxis(180.f, kUp));
    go->SetActive(true);
    return *go->GetComponent<EnemySpawner>();
  }

  int Count(const std::string& needle) const {
    int n = 0;
    for (const std::string& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
  }

  std::vector<std::string> logLines;  // outlives the engine
  Engine engine;
  LevelController* level = nullptr;
  GameObject* follower = nullptr;
  CharacterParent* crowd = nullptr;
};

}  // namespace hc::test
