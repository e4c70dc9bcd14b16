#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/lib/ProceduralMeshes.h"
#include "app/lib/WeaponLookMeshes.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterController.h"
#include "combat/Bullet.h"
#include "combat/BulletKinds.h"
#include "combat/CombatTemplates.h"
#include "core/GameMeshes.h"
#include "core/WeaponLooks.h"
#include "level/LevelItemTable.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace hc::app {
namespace {

// A mesh's shape and colours in a form two meshes can be compared by: its size, its extent and
// the own colours it carries.
using MeshPrint = std::tuple<size_t, int, int, int, std::set<std::tuple<int, int, int>>>;

MeshPrint PrintOf(const GeneratedMesh& m) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : m.data.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  std::set<std::tuple<int, int, int>> colours;
  for (const Vec4& t : m.tint)
    if (t.a > 0.5f)
      colours.emplace(static_cast<int>(t.r * 100.f), static_cast<int>(t.g * 100.f), static_cast<int>(t.b * 100.f));
  const Vec3 size = hi - lo;
  return {m.data.vertexCount(), static_cast<int>(size.x * 100.f), static_cast<int>(size.y * 100.f),
          static_cast<int>(size.z * 100.f), colours};
}

class WeaponLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterArmyTemplates();
    RegisterCombatTemplates();
  }
  Engine engine;
  Scene& scene = engine.scene();
};

// What the crowd carries: weapon n in a soldier's hands is a model of its own, built by the
// front-end, and no two weapons look alike (not merely differently named). A soldier holds one
// model, shaped as the weapon taken up, with the muzzle where that weapon's is.
TEST_F(WeaponLooksTest, EveryWeaponHasItsOwnGunModelInTheSoldiersHands) {
  ASSERT_EQ(WeaponLooks::kWeaponCount, LevelItemIds::kGunCount);
  for (const std::string& look : SoldierLookTemplates()) {
    GameObject* soldier = scene.Instantiate(look);
    ASSERT_NE(soldier, nullptr) << look;
    auto* c = soldier->GetComponent<CharacterController>();
    ASSERT_NE(c, nullptr) << look;
    ASSERT_EQ(c->guns.size(), static_cast<size_t>(WeaponLooks::kWeaponCount)) << look;
    std::set<std::string> names;
    std::set<MeshPrint> prints;
    for (size_t n = 0; n < c->guns.size(); ++n) {
      c->SetDefaultGun(static_cast<int>(n));
      engine.RunSeconds(0.4);  // the old model shrinks away, the new one grows
      const GameObject* model = c->guns[n].gunObject.Get();
      ASSERT_NE(model, nullptr) << look << " weapon " << n;
      EXPECT_EQ(model, c->guns[0].gunObject.Get()) << look << ": one model serves every weapon";
      EXPECT_TRUE(c->ShowsModel(static_cast<int>(n))) << look << " weapon " << n;
      EXPECT_TRUE(model->activeSelf()) << look << " weapon " << n;
      const auto* mr = model->GetComponent<MeshRenderer>();
      ASSERT_NE(mr, nullptr) << look << " weapon " << n;
      EXPECT_EQ(mr->mesh(), GameMeshes::GunModel(static_cast<int>(n))) << look;
      EXPECT_TRUE(MeshLibrary::Has(mr->mesh())) << look << " weapon " << n << ": no mesh \"" << mr->mesh() << "\"";
      EXPECT_NEAR(model->transform().localScale().x, 1.f, 1e-4f) << look << " weapon " << n;
      names.insert(mr->mesh());
      prints.insert(PrintOf(MeshLibrary::Get(mr->mesh())));
      // Bullets leave from the muzzle, ahead of the grip (the thrown grenade and axe from the hand).
      const GameObject* muzzle = c->guns[n].bulletSpawnT.Get();
      ASSERT_NE(muzzle, nullptr) << look << " weapon " << n;
      EXPECT_EQ(&muzzle->transform().parent()->gameObject(), model) << look;
      EXPECT_FLOAT_EQ(muzzle->transform().localPosition().z,
                      WeaponLooks::LookOf(static_cast<int>(n)).muzzle * WeaponLooks::kHeldScale)
          << look << " weapon " << n;
      EXPECT_EQ(c->guns[n].bulletType, static_cast<int>(n)) << look;
    }
    EXPECT_EQ(names.size(), c->guns.size()) << look << ": two weapons share a model";
    EXPECT_EQ(prints.size(), c->guns.size()) << look << ": two weapons' models are built alike";
  }
}

// A weapon swap on the one model: the old weapon shrinks away in its own look, then the new one
// grows in; shots fired meanwhile already leave from the new weapon's muzzle.
TEST_F(WeaponLooksTest, ASwappedWeaponShrinksAwayInItsOwnLookBeforeTheNewOneGrows) {
  GameObject* soldier = scene.Instantiate("Soldier");
  ASSERT_NE(soldier, nullptr);
  auto* c = soldier->GetComponent<CharacterController>();
  c->SetDefaultGun(2);
  engine.RunSeconds(0.4);
  const GameObject* model = c->guns[2].gunObject.Get();
  const auto* mr = model->GetComponent<MeshRenderer>();
  ASSERT_TRUE(c->ShowsModel(2));
  c->SetDefaultGun(7);
  engine.RunSeconds(0.1);
  EXPECT_TRUE(c->ShowsModel(2)) << "still shrinking";
  EXPECT_FALSE(c->ShowsModel(7));
  EXPECT_EQ(mr->mesh(), GameMeshes::GunModel(2));
  EXPECT_LT(model->transform().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(c->guns[7].bulletSpawnT->transform().localPosition().z,
                  WeaponLooks::LookOf(7).muzzle * WeaponLooks::kHeldScale);
  engine.RunSeconds(0.1);
  EXPECT_TRUE(c->ShowsModel(7)) << "growing";
  EXPECT_FALSE(c->ShowsModel(2));
  EXPECT_EQ(mr->mesh(), GameMeshes::GunModel(7));
  engine.RunSeconds(0.2);
  EXPECT_NEAR(model->transform().localScale().x, 1.f, 1e-4f);
  // Taken from the pool again, the soldier shows nothing until it takes a weapon up.
  soldier->SetActive(true);
  soldier->SetActive(false);
  soldier->SetActive(true);
  for (int n = 0; n < WeaponLooks::kWeaponCount; ++n) EXPECT_FALSE(c->ShowsModel(n)) << n;
}

// What the crowd fires: every bullet type wears its own mesh and colour, and those that trail
// carry a trail the bullet clears. One base serves every type in turn.
TEST_F(WeaponLooksTest, EveryBulletTypeHasItsOwnShotLook) {
  // Small devices' flat bullets, made first, leave the mesh bullets' materials as they are.
  GameObject* sprites = scene.Instantiate("SpriteBulletBase");
  ASSERT_NE(sprites, nullptr);
  ASSERT_NE(sprites->GetComponent<Bullet>()->ActivateAs(4), nullptr);
  GameObject* base = scene.Instantiate("BulletBase");
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->activeSelf()) << "made for the pool";
  auto* pooled = base->GetComponent<Bullet>();
  ASSERT_NE(pooled, nullptr);
  std::set<MeshPrint> prints;
  std::set<std::tuple<int, int, int>> colours;
  for (int type = 0; type < kBulletTypeCount; ++type) {
    GameObject* shotObject = pooled->ActivateAs(type);
    ASSERT_NE(shotObject, nullptr) << type;
    GameObject& shot = *shotObject;
    const auto* mr = shot.GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr) << type;
    EXPECT_EQ(mr->mesh(), GameMeshes::Shot(type));
    EXPECT_TRUE(MeshLibrary::Has(mr->mesh())) << type;
    prints.insert(PrintOf(MeshLibrary::Get(mr->mesh())));
    const Color c = mr->material()->color();
    colours.emplace(static_cast<int>(c.r * 255.f), static_cast<int>(c.g * 255.f), static_cast<int>(c.b * 255.f));
    const WeaponLooks::WeaponLook& look = WeaponLooks::LookOf(type);
    EXPECT_EQ(mr->material()->unlit, look.shotGlows) << type;
    const auto* trail = shot.GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr) << type;
    EXPECT_EQ(trail->isActiveAndEnabled(), look.trailTime > 0.f) << type;
    EXPECT_EQ(trail->time, look.trailTime) << type;
    EXPECT_EQ(shot.GetComponent<Bullet>()->bulletTrail.Get(), trail) << type;
    shot.SetActive(false);
  }
  EXPECT_EQ(prints.size(), static_cast<size_t>(kBulletTypeCount)) << "two bullet types are built alike";
  EXPECT_EQ(colours.size(), static_cast<size_t>(kBulletTypeCount)) << "two bullet types share a colour";
}

// A weapon pick-up on the road shows the model the soldiers will carry, under the weapon's name.
TEST_F(WeaponLooksTest, PickupsShowTheWeaponTheyGive) {
  for (int n = 0; n < LevelItemIds::kGunCount; ++n) {
    const LevelItemKind* kind = FindLevelItemKind(LevelItemIds::kFirstGun + n);
    ASSERT_NE(kind, nullptr) << n;
    GameObject* pickup = scene.Instantiate(kind->recipe);
    ASSERT_NE(pickup, nullptr) << kind->recipe;
    const Transform* model = pickup->transform().Find("Weapon");
    ASSERT_NE(model, nullptr) << kind->recipe;
    EXPECT_EQ(model->gameObject().GetComponent<MeshRenderer>()->mesh(), GameMeshes::GunModel(n)) << kind->recipe;
  }
}

// Meshes every soldier of a large crowd carries stay light: a weapon costs no more than the
// figure that holds it.
TEST(WeaponLookMeshes, GunModelsStayLighterThanTheFigure) {
  const size_t figure = MeshLibrary::Get(GameMeshes::kStickFigure).data.triangleCount();
  for (int n = 0; n < WeaponLooks::kWeaponCount; ++n) {
    const GeneratedMesh m = GunModelMesh(n);
    EXPECT_LE(m.data.triangleCount(), figure) << GameMeshes::GunModel(n);
    EXPECT_GT(m.data.triangleCount(), 0u) << GameMeshes::GunModel(n);
  }
}

}  // namespace
}  // namespace hc::app
