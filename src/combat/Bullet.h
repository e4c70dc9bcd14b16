#pragma once
// One pooled bullet, shaped as the type a shot asks for (`ActivateAs`, BulletTypeBase). Activation
// arms it for its type (impulse, lifetime, the axe's return); every frame it keeps its flight; a hit
// (`SpawnExplosion`, called by the enemy or truck it hit) shows the type's effect, may leave a
// burning patch and usually hands it back to the pool. Bullets carry the tag "Bullet".
//
//   type 0, 1, 3   straight at 30, 1.5 s; a hit returns it without effect
//   type 2, 6, 8   straight at 30, 1.5 s; effect and return (8 deals 2)
//   type 4, 7      straight at 30, 1.5 s; effect, burning patch, return; also on touching "Ground"
//   type 5         thrown grenade (18 forward + 2 up), 2.5 s, deals 4; effect and return
//   type 9         straight at 85, 1.5 s, deals 2; passes through three enemies, the fourth returns it
//   type 10        axe: straight at 20, stops after 0.75 s and flies back to its thrower's hand at 33;
//                  effect on every hit, the fourth hit turns it back at once; deals 2
//   type 11        lobbed (5 forward + 3.5 up), 4 s; effect and return
//   type 12        boomerang: straight at 20, 1.5 s; after hits one and two it turns to the nearest
//                  other enemy within 6 units, after the third (or with no one near) it returns

#include <string>

#include "combat/BulletTypeBase.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class Rigidbody;
class Collider;
class TrailRenderer;
class CharacterController;

class Bullet : public BulletTypeBase {
 public:
  // ---- Authored.
  int bulletType = 0;
  // Flat sprite bullets (small devices) instead of meshes.
  bool spriteLook = false;

 private:
  // What every frame reads, beside the type, right after the component's own fields: a frame
  // visits thousands of bullets, and one cache line each is what it can afford.
  bool isPooled = false;
  bool isComebackSystem = false;
  bool isBoomerangFollow = false;

 public:
  Ref<Rigidbody> bulletRB;
  Ref<Collider> bulletCollider;
  // The pass-through bullet's trail; the shooter clears it before firing.
  Ref<TrailRenderer> bulletTrail;
  // Template of the burning ground patch (types 4 and 7); every bullet shares the one text.
  SharedText lavaGroundPrefab{"LavaGround"};

  // The thrower of an axe (type 10) tells it where to come back to, right after activating it.
  void ComebackSystem(Transform& _targetT, CharacterController& _axeOwnerChar);
  // The hit reaction: `other` is the enemy (or truck) hit, or the bullet itself when a fire bullet
  // touches the ground. Does nothing once the bullet has been handed back.
  void SpawnExplosion(GameObject& other);

  // The damage this bullet deals now (base by type, raised by the damage upgrade), before the
  // enemy's difficulty division.
  float GetDamage() const;
  // The damage a "Bullet"-tagged object deals: its bullet's damage, 1 without a bullet component.
  static float DamageOf(const GameObject& hitter);
  // What an enemy does when a "Bullet"-tagged object touches it: runs the bullet's hit reaction
  // with `enemy` and returns the damage to apply. A bullet that was already handed back (it hit
  // someone else in the same physics step) returns 0 so it hurts no one more.
  static float Hit(GameObject& hitter, GameObject& enemy);

  // Counts the routine frames `count` bullets in flight at once start (the pool keeper makes them
  // ahead, behind the loading screen).
  void ReserveRoutines(FrameReservation& frames, size_t count);

  // ---- State, for the enemies and tests.
  bool isHandedBack() const { return isPooled; }
  bool isReturning() const { return isComebackSystem; }
  bool isFollowing() const { return isBoomerangFollow; }
  int hitCount() const { return destroyCounter; }
  GameObject* target() const { return targetT.Get(); }

 protected:
  bool Shape(GameObject& go, int type) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void PrefetchForUpdate() const override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine PoolRoutine(float seconds);
  Routine AxeComebackRoutine();
  void ShowEffect();
  void SpawnLavaGround();
  void HandBack();
  void StartReturn();
  GameObject* FindNextTarget(const GameObject& other) const;
  void SetVelocity(const Vec3& v);

  int destroyCounter = 0;
  RoutineHandle poolCor;
  RoutineHandle axeComebackCor;
  Ref<GameObject> targetT;
  Ref<CharacterController> axeOwnerChar;
  Ref<TrailRenderer> trailRenderer;
};

}  // namespace hc
