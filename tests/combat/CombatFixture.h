#pragma once
// An engine with the combat templates, a pool keeper made from a recipe (so its authored values are
// set before it wakes), stand-in enemies that take bullet hits the way enemies do, and an axe
// thrower.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "army/ArmyLinks.h"
#include "army/CharacterController.h"
#include "combat/Bullet.h"
#include "combat/CombatLinks.h"
#include "combat/CombatTemplates.h"
#include "combat/PoolController.h"
#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"

namespace hc::test {

// Takes bullet hits like an enemy: the bullet's hit reaction with this object, then the damage.
class StandInEnemy : public Component {
 public:
  int hits = 0;
  float damage = 0.f;
  bool isDie = false;

 protected:
  void OnTriggerEnter(Collider& other) override {
    if (isDie || !other.CompareTag(StringConstants::Bullet)) return;
    ++hits;
    damage += Bullet::Hit(other.gameObject(), gameObject());
  }
};

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ArmyLinks::Reset();
    CombatLinks::Reset();
    RegisterCombatTemplates();
    Log::SetObserver([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    Log::SetObserver(nullptr);
    ArmyLinks::Reset();
    CombatLinks::Reset();
  }

  // A pool keeper built from a recipe; `author` sets its authored values before it wakes.
  PoolController& MakePool(std::function<void(PoolController&)> author = {}) {
    Templates::Register("test.pool", [author](GameObject& root) {
      auto* p = root.AddComponent<PoolController>();
      // Bullets and effects are made on demand here unless a test authors a fill.
      p->prefillBulletsPerSoldier = 0.f;
      p->prefillExplosionsPerSoldier = 0.f;
      if (author) author(*p);
    });
    GameObject* go = engine.scene().Instantiate("test.pool");
    pool = go->GetComponent<PoolController>();
    return *pool;
  }

  StandInEnemy& MakeEnemy(const Vec3& position, float radius = 1.f) {
    GameObject* go = engine.scene().CreateObject("Enemy");
    go->SetTag(StringConstants::Enemy);
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>(radius, Vec3(0.f), true);
    return *go->AddComponent<StandInEnemy>();
  }

  // A bullet from the pool, placed and fired the way a soldier fires it.
  Bullet& Fire(int type, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0)) {
    GameObject* go = pool->GetBullet(type);
    EXPECT_NE(go, nullptr);
    go->transform().SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    return *go->GetComponent<Bullet>();
  }

  // A soldier holding all thirteen weapon models, carrying the axe (weapon 10).
  CharacterController& MakeThrower(const Vec3& position) {
    GameObject* go = engine.scene().CreateObject("Thrower");
    go->transform().SetPosition(position);
    auto* c = go->AddComponent<CharacterController>();
    c->bloodParticle = "";
    for (int i = 0; i < 13; ++i) {
      GameObject* model = engine.scene().CreateObject("Gun" + std::to_string(i), &go->transform());
      model->transform().SetLocalPosition(Vec3(0, 1, 0));
      model->SetActive(false);
      Gun g;
      g.gunObject = model;
      g.bulletType = i;
      c->guns.push_back(g);
    }
    c->activeGunIndex = 10;
    return *c;
  }

  // Explosion effects showing now.
  int ShownEffects() const {
    int n = 0;
    for (const Transform* effect : pool->bulletExplosionContainer
                                       ? pool->bulletExplosionContainer->transform().children()
                                       : Transform::ChildList{})
      n += effect->gameObject().activeSelf();
    return n;
  }
  // Bullets in flight now.
  int BulletsInFlight() const {
    int n = 0;
    if (!pool->bulletContainer) return 0;
    for (const Transform* bullet : pool->bulletContainer->transform().children())
      n += bullet->gameObject().activeSelf();
    return n;
  }
  int Count(const std::string& needle) const {
    int n = 0;
    for (const std::string& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
  }
  void Frames(int n) { engine.Run(n); }

  std::vector<std::string> logLines;  // outlives the engine
  Engine engine;
  PoolController* pool = nullptr;
};

}  // namespace hc::test
