#pragma once
// An enemy truck full of passengers. Its object waits inactive until its TruckSystem activates it;
// from that first frame it drives 55 units ahead in 3 s, swerves (a quarter second's lurch onto its
// side wheels, then level again) and stops, and its passengers jump off to the landing spots beside
// it and run at the army. One frame after it starts it boards `spawnCount` passengers (Enemy
// templates, idle, collider and navigation off) on seats drawn at random.
//
// While it drives it can be shot: a bullet deals 1 (a grenade 4), divided by the game difficulty,
// out of 50 life; every hit flashes the body (not in low quality). At 0 the truck breaks up: it
// stops, its body panels fly off, it burns dark grey, its passengers die with it where they sit
// (Enemy::TruckDie: they leave the spawner's lists and are not pooled) and the truck's parent is
// destroyed 5 s later. Once stopped it ignores bullets.
//
// Unloaded, it pulls away off the road (1.5 s later, 16 units along its swerved heading in 1.4 s) and
// its item is removed, so the crowd never runs through a parked truck.
//
// The swerve is relative to the way the truck drives (it turns 60 degrees off its heading, leaning
// 25 degrees), and the passengers face back along that heading, at the army, so a truck works on a
// stretch of road running any way. Passengers count for the level from the moment they board: they
// join the current spawner's level list (not its speed control), so the level waits for them.

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class MeshRenderer;
class ParticleEffect;
class TrailRenderer;

class EnemyTruckController : public Component {
 public:
  // Passenger template; the second with the remote switch "optimized_stickman_active".
  std::string enemyPrefab = "Enemy.Normal";
  std::string newEnemyPrefab = "Enemy.Normal";
  Ref<MeshRenderer> truckRenderer;           // the body: it flashes on hits and burns dark grey
  std::vector<Ref<GameObject>> enemySpawnT;  // seats (children of the truck)
  std::vector<Ref<GameObject>> enemyJumpT;   // landing spots beside the truck (children of the truck)
  int spawnCount = 4;
  std::vector<Ref<GameObject>> enemyList;  // passengers
  Ref<ParticleEffect> explosionParticle;
  Ref<TrailRenderer> leftTrail, rightTrail;
  std::vector<Ref<GameObject>> bodyPanels;  // pieces of the body that fly off when it breaks up
  Color bodyColor = Color::FromBytes(205, 60, 40);
  float gameDifficulty = 1.f;
  float maxLife = 50.f;
  float life = 50.f;
  bool isDie = false;

  static constexpr float kDriveDistance = 55.f;
  static constexpr float kDriveSeconds = 3.f;
  static constexpr float kSwerveYaw = -60.f;
  static constexpr float kSwerveLean = -25.f;
  static constexpr float kSwerveSeconds = 0.5f;
  static constexpr float kSettleSeconds = 0.25f;
  static constexpr float kTrailDelay = 2.5f;
  static constexpr float kWreckSeconds = 5.f;
  static constexpr float kPassengerJumpHeight = 3.f;
  static constexpr float kPassengerJumpSeconds = 0.7f;
  static constexpr float kPassengerTurnSeconds = 0.5f;
  // Once its passengers are off, the truck pulls away along its swerved heading, off the road and out
  // of the crowd's way, and its item is gone when it is out of sight.
  static constexpr float kLeaveDelay = 1.5f;
  static constexpr float kLeaveDistance = 16.f;
  static constexpr float kLeaveSeconds = 1.4f;
  static constexpr float kPassengerSpeed = 9.f;
  static constexpr int kPassengerLife = 2;
  static constexpr float kGrenadeDamage = 4.f;  // a type 5 bullet
  static constexpr float kFlashSeconds = 0.05f;

  // Stopped: the passengers are getting off and bullets no longer hurt it.
  bool isSuicide() const { return isSuicide_; }
  // The most passengers this truck can carry: one per seat.
  int MaxPassengers() const { return static_cast<int>(enemySpawnT.size()); }

  // Reaction to an object the truck's trigger touched (the trigger hook calls this).
  void HandleTrigger(GameObject& other);
  // Takes `damage` (before the difficulty division); the truck breaks up at 0 life.
  void TakeHit(float damage);
  // Breaks the truck up (once; not once it has stopped).
  void DestroyTruck();

 protected:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Boarding();
  Routine TrailsOn();
  void Drive();
  void Unload();
  void PullAway();
  void Flash();
  void ScatterPanels();
  Color Rest() const;

  bool isSuicide_ = false;
  float heading_ = 0.f;  // world yaw the truck drives along
};

}  // namespace hc
