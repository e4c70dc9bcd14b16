// Missiles kill through the enemy's own death path: the spawner's count, the tally's air strike
// figure and the win at the finish stay right.

#include <gtest/gtest.h>

#include "airsupport/AirSupportTemplates.h"
#include "airsupport/Missile.h"
#include "core/StringConstants.h"
#include "enemies/EnemyFixture.h"
#include "enemies/EnemyTally.h"

namespace hc::test {
namespace {

class MissileTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    RegisterAirSupportTemplates();
    EnemyTally::Get().Reset();
  }
  // A missile above `from`, flying to the spot 12 units ahead of the crowd.
  Missile& Launch(const Vec3& from) {
    GameObject* go = engine.scene().Instantiate("AirSupport.Missile0", from, Quat(1, 0, 0, 0));
    EXPECT_NE(go, nullptr);
    go->SetActive(true);
    Missile* m = go->GetComponent<Missile>();
    m->SetMissile(false);
    return *m;
  }
};

TEST_F(MissileTest, TheLastEnemyDyingToAMissileAtTheFinishWinsTheLevel) {
  MakeCrowd(3);
  EnemySpawner& s = MakeSpawner();
  const Vec3 ahead = crowd->transform().position() + crowd->transform().parent()->forward() * 12.f;
  Enemy& e = MakeEnemy(EnemyType::Normal, ahead);
  s.AddCollectableEnemy(&e.gameObject());
  GameObject* finish = engine.scene().CreateObject("Finish");
  finish->SetTag(StringConstants::Finish);
  crowd->HandleTrigger(*finish);
  ASSERT_FALSE(level->isSuccess) << "one enemy still stands";

  Missile& m = Launch(ahead + Vec3(0.f, 2.f, 0.f));
  m.duration = 0.2f;  // lands before the enemy has walked off the spot
  Seconds(0.3f);
  EXPECT_GE(m.flights(), 1);
  EXPECT_TRUE(e.isDie);
  EXPECT_EQ(m.kills(), 1);
  EXPECT_EQ(EnemyTally::Get().deaths(EnemyDeathCause::AirStrike), 1);
  EXPECT_EQ(s.LivingEnemyCount(), 0);
  EXPECT_TRUE(level->isSuccess);
  EXPECT_FALSE(level->isFail);
  // Later flights find nothing more to kill and count nothing twice.
  Seconds(2.f);
  EXPECT_EQ(EnemyTally::Get().deaths(EnemyDeathCause::AirStrike), 1);
}

TEST_F(MissileTest, EnemiesOutsideTheRadiusLiveAndAStoppedMissileFliesNoMore) {
  MakeCrowd(3, false);
  MakeSpawner();
  const Vec3 ahead = crowd->transform().position() + crowd->transform().parent()->forward() * 12.f;
  Enemy& far = MakeEnemy(EnemyType::Normal, ahead + crowd->transform().parent()->right() * 4.f);
  Missile& m = Launch(ahead + Vec3(0.f, 7.f, 0.f));
  m.radius = 0.f;  // bad tuning: the missile keeps a sound radius instead of none
  Seconds(2.1f);
  EXPECT_GE(m.flights(), 2) << "flights repeat at once";
  EXPECT_GT(m.radius, 0.f);
  EXPECT_FALSE(far.isDie);
  m.StopMissile();
  const int flights = m.flights();
  Seconds(2.f);
  EXPECT_EQ(m.flights(), flights);
}

}  // namespace
}  // namespace hc::test
