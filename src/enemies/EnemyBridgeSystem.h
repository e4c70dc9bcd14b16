#pragma once
// An enemy bridge across the road with a crowd of jumpers on it (BridgeEnemy). One frame after its
// first frame it places `spawnCount` jumpers, 0.1 s apart, each on a spot of `enemySpawnT` drawn at
// random (and nudged by up to half a unit). The first soldier to enter the bridge's trigger sets
// them off: every jumper in turn, 0.05-0.1 s apart, looks at a point 6 units behind that soldier
// and leaps at 5.6 units per second forward and 4.5 up; they die on landing. Later soldiers change
// nothing.
//
// Its record is EnemyBridgeData (spawnCount). A bridge holds at most one jumper per spot; a record
// asking for more, or for fewer than none, is clamped to the spots there are (one log line naming
// the level).

#include <string>
#include <vector>

#include "level/LevelItemScript.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class BridgeEnemy;

class EnemyBridgeSystem : public Component, public ILevelItemScript {
 public:
  // Jumper template; the second with the remote switch "optimized_stickman_active".
  std::string enemyPrefab = "Enemy.BridgeJumper";
  std::string newEnemyPrefab = "Enemy.BridgeJumper";
  std::vector<Ref<GameObject>> enemySpawnT;  // the spots on the deck (children of the bridge)
  int spawnCount = 10;
  std::vector<Ref<BridgeEnemy>> enemyList;

  static constexpr float kPlaceSeconds = 0.1f;
  static constexpr float kLeapForward = 5.6f;
  static constexpr float kLeapUp = 4.5f;
  static constexpr float kAimBehind = 6.f;  // the jumpers aim this far behind the first soldier

  bool isSuicide() const { return isSuicide_; }
  // The most jumpers this bridge can hold: one per spot.
  int MaxJumpers() const { return static_cast<int>(enemySpawnT.size()); }

  // A collider entered the bridge's trigger (the trigger hook calls this): the first soldier sets
  // the jumpers off.
  void HandleTrigger(GameObject& other);

  void SaveData(LevelItemData& data) override;
  void LoadData(const LevelItemData& data) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Placement();
  Routine Jump(Vec3 target);

  bool isSuicide_ = false;
};

}  // namespace hc
