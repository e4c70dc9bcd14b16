/*
 * Exercises the way a weapon reaches the army: a spawner instantiates pick-ups at registered
 * points, the crowd takes one through HandleTrigger, and the soldiers then fire that weapon's
 * bullets from the pool. The saved preferences are shared input and output here, since they set
 * the crowd size, lock weapons and record which badges were seen. They must therefore be written
 * before the crowd or spawner that reads them is made. Frames are stepped by hand because
 * destruction and placement happen on later frames, not inside the calls that request them.
 */
#include <gtest/gtest.h>

#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "combat/CombatFixture.h"
#include "combat/GunController.h"
#include "combat/GunSpawner.h"
#include "combat/GunSystem.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace hc::test {
namespace {

class GunPickupTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    RegisterArmyTemplates();
  }

  // The crowd size comes from the saved level of upgrade 0, so it has to be stored before
  // BuildCrowd runs. Two frames then pass before movement starts, and callers can read
  // characterCount and charList as soon as this returns.
  CharacterParent& MakeCrowd(int soldiers) {
    engine.prefs().SetInt("upgrade0_level", soldiers);
    GameObject* follower = engine.scene().CreateObject("Follower");
    crowd = &BuildCrowd(engine.scene(), follower->transform());
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    crowd->StartMovement();
    return *crowd;
  }

  GameObject* MakePickup(int weapon) {
    return engine.scene().Instantiate("LevelItem.GunPickup" + std::to_string(weapon));
  }

  CharacterParent* crowd = nullptr;
};

TEST_F(GunPickupTest, EveryWeaponNumberHasAPickup) {
  for (int weapon = 0; weapon < 13; ++weapon) {
    GameObject* item = MakePickup(weapon);
    ASSERT_NE(item, nullptr) << weapon;
    const GunController* gun = item->GetComponent<GunController>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GunID, weapon);
    EXPECT_TRUE(item->CompareTag("Gun"));
    ASSERT_GT(item->transform().childCount(), 0u);
    // The childCount assertion above stops the test first if the item has no child to look at.
    EXPECT_FALSE(item->transform().GetChild(0)->gameObject().activeSelf());  // the "new" badge
  }
}

TEST_F(GunPickupTest, APickupSwitchesTheWholeCrowdAndTheyFireItsBullets) {
  MakePool();
  CharacterParent& army = MakeCrowd(6);
  ASSERT_EQ(army.characterCount, 6);
  GameObject* item = MakePickup(8);
  // A Ref reads as null once its object is destroyed, so it can still be asked after the step,
  // when the raw pointer would dangle.
  const Ref<GameObject> itemRef(item);
  army.HandleTrigger(*item);
  EXPECT_EQ(army.activeGunIndex, 8);
  // No frame has passed since the trigger, so the switch has to reach each soldier inside
  // HandleTrigger itself.
  for (const Ref<CharacterController>& r : army.charList) EXPECT_EQ(r->activeGunIndex, 8);
  engine.Step(1 / 60.f);
  EXPECT_EQ(itemRef.Get(), nullptr);  // the pick-up is gone

  engine.RunSeconds(2.5);
  // The soldiers fire shurikens from the pool.
  int shurikens = 0;
  // Bullets stay children of the container after they are returned, so the inactive ones are
  // skipped and just those in flight are counted.
  for (const Transform* bullet : pool->bulletContainer->transform().children())
    if (bullet->gameObject().activeSelf()) {
      EXPECT_EQ(bullet->gameObject().GetComponent<Bullet>()->bulletType, 8);
      ++shurikens;
    }
  EXPECT_GT(shurikens, 0);
  EXPECT_GT(pool->bulletBasesMade(), 0);
}

TEST_F(GunPickupTest, APickupOfTheCurrentWeaponIsDestroyedWithoutChange) {
  MakePool();
  CharacterParent& army = MakeCrowd(3);
  GameObject* first = MakePickup(4);
  army.HandleTrigger(*first);
  // The rate is noted after the first pick-up, so a second one that applied the weapon again and
  // altered the rate would show up below.
  const int rate = army.charList[0]->activeGun()->fireRate;
  GameObject* again = MakePickup(4);
  const Ref<GameObject> againRef(again);
  army.HandleTrigger(*again);
  army.HandleTrigger(*again);  // touched twice before it is gone
  engine.Step(1 / 60.f);
  EXPECT_EQ(againRef.Get(), nullptr);
  EXPECT_EQ(army.activeGunIndex, 4);
  EXPECT_EQ(army.charList[0]->activeGun()->fireRate, rate);
}

TEST_F(GunPickupTest, AWeaponNumberOutsideTheTableIsClampedWithOneLogLine) {
  MakePool();
  CharacterParent& army = MakeCrowd(2);
  GameObject* item = MakePickup(3);
  // The number is changed after the item is made, because no pick-up template is registered for
  // weapon 40. HandleTrigger then clamps 40 to 12, the last weapon.
  item->GetComponent<GunController>()->GunID = 40;
  army.HandleTrigger(*item);
  EXPECT_EQ(army.activeGunIndex, 12);
  EXPECT_EQ(Count("outside 0-12"), 1);
}

class GunSpawnerTest : public CombatTest {
 protected:
  GunSpawner& MakeSpawner() {
    GameObject* go = engine.scene().CreateObject("GunSpawner");
    return *go->AddComponent<GunSpawner>();
  }
  Transform& MakePoint(float x) {
    GameObject* go = engine.scene().CreateObject("Point");
    go->transform().SetPosition(Vec3(x, 0, 10));
    return go->transform();
  }
  // A stored status of 1 means the weapon's badge was already shown, so after this no weapon
  // counts as new and the order has no newest weapon to favour.
  void SeenAll() {
    for (int n = 0; n < 13; ++n) engine.prefs().SetInt("NewStatus_" + std::to_string(n), 1);
  }
};

TEST_F(GunSpawnerTest, PlacesAtPointsAddedBeforeItsPlacementStep) {
  SeenAll();
  GunSpawner& spawner = MakeSpawner();
  engine.Step(1 / 60.f);  // first frame: the list starts empty
  spawner.AddSpawnLocation(MakePoint(0));
  spawner.AddSpawnLocation(MakePoint(5));
  // Placement happens within this 0.3 s. The point added afterwards stays empty even though a
  // further second runs, which is why two items are expected and not three.
  engine.RunSeconds(0.3);
  Transform& late = MakePoint(10);
  spawner.AddSpawnLocation(late);
  engine.RunSeconds(1);
  ASSERT_EQ(spawner.placed().size(), 2u);
  std::vector<int> weapons;
  for (const Ref<GameObject>& r : spawner.placed()) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->transform().parent(), &spawner.transform());
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the name
    // starts with this text.
    EXPECT_EQ(r->name().rfind("LevelItem.GunPickup", 0), 0u);
    EXPECT_FALSE(r->transform().GetChild(0)->gameObject().activeSelf());  // nothing new
    weapons.push_back(r->GetComponent<GunController>()->GunID);
  }
  EXPECT_NE(weapons[0], weapons[1]);  // each weapon is placed once
  EXPECT_FLOAT_EQ(spawner.placed()[1]->transform().position().x, 5.f);
}

TEST_F(GunSpawnerTest, TheNewestUnlockedWeaponGoesFirstWithItsBadge) {
  SeenAll();
  // Weapons 6 and 9 are both unseen, but 9 is also locked. The loop below locks the rest except 2,
  // which leaves 2 and 6 available for four points, so two points stay empty because a weapon is
  // not placed twice.
  engine.prefs().SetInt("NewStatus_6", 0);
  engine.prefs().SetInt("NewStatus_9", 0);
  engine.prefs().SetString("WeaponItem_9", "Locked");
  for (int n = 0; n < 13; ++n)
    if (n != 2 && n != 6 && n != 9) engine.prefs().SetString("WeaponItem_" + std::to_string(n), "Locked");
  GunSpawner& spawner = MakeSpawner();
  engine.Step(1 / 60.f);
  for (int i = 0; i < 4; ++i) spawner.AddSpawnLocation(MakePoint(static_cast<float>(i) * 4.f));
  engine.RunSeconds(0.5);
  // Weapon 6 is new (placed first, with its badge), weapon 2 is the only other unlocked one.
  ASSERT_EQ(spawner.placed().size(), 2u);
  EXPECT_EQ(spawner.placed()[0]->GetComponent<GunController>()->GunID, 6);
  EXPECT_TRUE(spawner.placed()[0]->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(spawner.placed()[1]->GetComponent<GunController>()->GunID, 2);
  // Placing the weapon marks it as seen, so its badge would not be shown for a later spawner.
  EXPECT_EQ(engine.prefs().GetInt("NewStatus_6", 0), 1);
  EXPECT_EQ(engine.prefs().GetInt("NewStatus_9", 0), 0);  // locked: untouched
}

TEST_F(GunSpawnerTest, NoTemplatesOrNoPointsPlaceNothing) {
  GunSpawner& spawner = MakeSpawner();
  // Neither an empty name nor an unregistered one yields an object, so the point stays unused and
  // nothing is recorded as placed.
  spawner.gunPrefabs = {"", "no.such.template"};
  engine.Step(1 / 60.f);
  spawner.AddSpawnLocation(MakePoint(0));
  engine.RunSeconds(0.5);
  EXPECT_TRUE(spawner.placed().empty());

  GunSpawner& empty = MakeSpawner();
  engine.RunSeconds(0.5);
  EXPECT_TRUE(empty.placed().empty());
}

TEST_F(GunSpawnerTest, RemovedPointsStayEmpty) {
  SeenAll();
  GunSpawner& spawner = MakeSpawner();
  engine.Step(1 / 60.f);
  Transform& a = MakePoint(0);
  spawner.AddSpawnLocation(a);
  spawner.AddSpawnLocation(MakePoint(4));
  // The point is removed before the placement step. It was the first in the list, so the item
  // expected at x = 4 shows that the remaining point moved up.
  spawner.RemoveSpawnLocation(a);
  engine.RunSeconds(0.5);
  ASSERT_EQ(spawner.placed().size(), 1u);
  EXPECT_FLOAT_EQ(spawner.placed()[0]->transform().position().x, 4.f);
}

TEST_F(CombatTest, GunSystemBadgeIsShownOnce) {
  // Both visits use the same object name, and the saved key is that name followed by "NewStatus".
  // The badge starts in the opposite state each time: hidden on visit 0, where it must be switched
  // on, and shown on visit 1, where it must be switched off.
  for (int visit = 0; visit < 2; ++visit) {
    GameObject* go = engine.scene().CreateObject("ShopGun3");
    GameObject* badge = engine.scene().CreateObject("Badge", &go->transform());
    badge->SetActive(visit == 1);
    go->AddComponent<GunSystem>()->newObject = badge;
    engine.Step(1 / 60.f);
    EXPECT_EQ(badge->activeSelf(), visit == 0) << "visit " << visit;
  }
  EXPECT_EQ(engine.prefs().GetInt("ShopGun3NewStatus", 0), 1);
}

}  // namespace
}  // namespace hc::test
