#pragma once
// The scene's keeper of the objects a run makes in large numbers: soldiers, enemies, bullets and
// bullet explosion effects (and the burning ground patches some bullets leave). An object is made
// from its template when its pool has nothing free, and comes back to be reused.
//
// Soldiers are also made ahead, on the keeper's first frame, behind the loading screen: three times
// the run's starting crowd (the crowd itself and a x3 gate's worth) or `prefillCharacters`,
// whichever is more, within the crowd's cap. Making thousands of soldiers at a gate stalls that frame; taking
// them from the pool does not. OnPoolFilled is raised once they are made.
//
// At creation it chooses the run's template families: sprite or regular bullets from
// "bullet_optimization_on" (sprite bullets always on a device with less than 5120 MB of memory or a
// processor of 2199 MHz or less), and the plain, optimised-figure, rigid-body-optimised or combined
// soldier and enemy families from "optimized_stickman_active" and "rigidbody_optimization_active".
//
// Bullet and explosion bases are made ahead on the same first frame, for `prefillBulletsPerSoldier`
// bullets and `prefillExplosionsPerSoldier` effects a soldier of the starting crowd, and the enemy
// side fills the enemy kinds its level releases (FillEnemies) once the level is built; with them the
// routine frames those objects start are made, so the fight's peak takes everything from the pools
// instead of the heap. What the pools hold is bounded by the level and the starting crowd; the
// scene's next load starts from empty pools.
//
// Free lists (`characterPool`, `bulletPool`, `bulletExplosionPool`) hold only free objects, oldest
// first. An enemy kind list (`zombiePool`) keeps every enemy ever made for its kind; an entry is
// free while its object is inactive.

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "army/ArmyTemplates.h"
#include "combat/FreeList.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class PoolController : public Component {
 public:
  static inline Ref<PoolController> instance;
  // Raised once, on the pool keeper's first frame (the loading screen waits for it).
  static inline Notification<> OnPoolFilled;

  // ---- Soldiers. Template names indexed by soldier look; the family in use is chosen at creation.
  std::vector<std::string> characterPrefabs = SoldierLookTemplates();
  std::vector<std::string> newCharacterPrefabs = SoldierLookTemplates();
  std::vector<std::string> rbOptimizedCharPrefabs = SoldierLookTemplates();
  std::vector<std::string> rbOptimizedNewCharPrefabs = SoldierLookTemplates();
  FreeList<Ref<GameObject>> characterPool;
  // Free soldiers made ahead at least (authored).
  int prefillCharacters = 300;
  // Bullets in flight and explosion effects shown at once, a soldier of the starting crowd, made
  // ahead (authored). The peak fight's finish, every soldier firing, had 4.3 bullets a soldier out.
  float prefillBulletsPerSoldier = 5.f;
  float prefillExplosionsPerSoldier = 0.25f;
  // Boss soldiers put themselves here when they die; nothing hands them out again.
  std::vector<Ref<GameObject>> bossCharacterPool;

  // ---- Enemies, by kind (Enemy.EnemyType: 0 Normal, 1 Big, 2 Boss, 3 Bomber, 4 Ninja, 5 Replacement).
  std::map<int, std::vector<Ref<GameObject>>> zombiePool;
  std::vector<std::string> enemyPrefabs = DefaultEnemyPrefabs();
  std::vector<std::string> newEnemyPrefabs = DefaultEnemyPrefabs();
  std::vector<std::string> rbOptimizedEnemyPrefabs = DefaultEnemyPrefabs();
  std::vector<std::string> rbOptimizedNewEnemyPrefabs = DefaultEnemyPrefabs();
  Ref<GameObject> enemyContainer;

  // ---- Bullets: pooled bullets ("bases"), each shaped as the type a shot asks for.
  std::string bulletBasePrefab;  // chosen at creation
  std::string oldBulletBasePrefab = "BulletBase";
  std::string newBulletBasePrefab = "SpriteBulletBase";
  FreeList<Ref<GameObject>> bulletPool;
  Ref<GameObject> bulletContainer;

  // ---- Explosion effects: pooled effects, each shaped as the bullet type that hit.
  std::string explosionParticleBasePrefab = "BulletExplosionBase";
  FreeList<Ref<GameObject>> bulletExplosionPool;
  Ref<GameObject> bulletExplosionContainer;

  // ---- Burning ground patches, by template name.
  std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> lavaGroundPool;

  // Enemy template names the enemies register, indexed by kind.
  static constexpr const char* kEnemyTemplates[6] = {"Enemy.Normal", "Enemy.Big",   "Enemy.Boss",
                                                     "Enemy.Bomber", "Enemy.Ninja", "Enemy.Replacement"};
  static std::vector<std::string> DefaultEnemyPrefabs() {
    return std::vector<std::string>(std::begin(kEnemyTemplates), std::end(kEnemyTemplates));
  }
  // Memory and processor limits below which sprite bullets are used.
  static constexpr int kSpriteBulletMemoryMB = 5120;
  static constexpr int kSpriteBulletMaxProcessorMHz = 2199;

  // An enemy of `zombieType`: the first free (inactive) one of its kind list, returned unchanged,
  // or a new one made from its template under `enemyContainer` (in the template's active state).
  // The caller places and activates it. A kind outside the template table is clamped to it.
  // An inactive enemy of that kind from the pool, or a new one made at `position` (where its
  // navigation agent first looks for the mesh).
  GameObject* GetZombie(int zombieType, const Vec3& position = Vec3(0.f), const Quat& rotation = Quat(1, 0, 0, 0));
  // An enemy going back to its kind list (the list keeps it; only the active flag counts).
  void AddZombiePool(int zombieType, GameObject* zombie);
  void AddZombiePool(int zombieType, Component* zombie);

  // A soldier: the oldest free one (of whatever look it was made with), or a new one of look
  // `selectedCharIndex` (not parented, not listed). Inactive when reused.
  GameObject* GetCharacter(int selectedCharIndex);
  // A dead soldier (or boss) handing itself back; it deactivates itself.
  void AddCharacterPool(GameObject& soldier, bool isBoss);

  // A bullet of `bulletType`, already active: the oldest free one (reshaped when it last flew as
  // another type) or a new one. It leaves the free list.
  GameObject* GetBullet(int bulletType);
  // A bullet coming back: it is deactivated and joins the end of the free list. A bullet that is
  // already back is ignored.
  void AddBulletPool(GameObject& bullet);

  // An explosion effect of `bulletType`, already active.
  GameObject* GetBulletExplosion(int bulletType);
  // An explosion effect coming back (it deactivates itself).
  void AddPoolExplosion(GameObject& obj);

  // A burning patch made from `prefab`, active at `position`, unrotated.
  GameObject* GetLavaGround(const std::string& prefab, const Vec3& position);
  // A patch that has burnt out; it is deactivated.
  void AddLavaGroundPool(GameObject& patch, const std::string& prefab);

  // Makes free bullet (explosion) bases until the free list holds `count`.
  void FillBullets(int count);
  void FillExplosions(int count);
  // Makes inactive enemies of `zombieType` at `position` until its kind list holds `count`, and
  // gives the list room for `room` entries. Returns one of the kind's enemies (null when none).
  GameObject* FillEnemies(int zombieType, int count, int room, const Vec3& position);
  // Room in the kind list of `zombieType` for `more` enemies made elsewhere (a group pack's), which
  // join it when they die.
  void RoomForEnemies(int zombieType, int more);
  // Set once the enemy side has filled this scene's enemy kinds.
  bool enemiesFilled = false;
  // Frames for the routines `frames` counted, room for as many more routines and `tweens` more
  // tweens at once in the engine's lists, on top of what this scene's pools asked for before (the
  // frames and lists are the engine's and outlive the scene, so each scene reserves its own sum).
  void ReserveRoom(const FrameReservation& frames, size_t tweens);
  // The starting crowd the pools are sized from (CrowdRules::StartSoldiers).
  int StartingCrowd() const;

  // Makes free soldiers of look `selectedCharIndex` until the free list holds `count`.
  void FillCharacters(int count, int selectedCharIndex);
  // The free soldiers the run will want: three times the starting crowd or prefillCharacters,
  // whichever is more, within the crowd's cap.
  int CharactersToFill() const;

  // How many objects each pool has made so far (statistics, tests and the benchmark).
  int bulletBasesMade() const { return bulletBasesMade_; }
  int explosionBasesMade() const { return explosionBasesMade_; }

  // Points the army's soldier and bullet requests at the running pool keeper.
  static void InstallArmyLinks();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ChooseTemplates();
  // Makes the routine frames the soldiers and bullets made ahead start, and room in the scheduler.
  void ReserveRoutines();
  GameObject* Container(Ref<GameObject>& slot, const char* name);
  int ClampBulletType(int bulletType, const char* what);

  FrameReservation frames_;
  size_t routineRoom_ = 1024;  // the scene's own routines besides the pooled objects'

  size_t tweenRoom_ = 0;
  int bulletBasesMade_ = 0;
  int explosionBasesMade_ = 0;
  bool warnedBullet_ = false;
  bool warnedBulletTemplate_ = false;
  bool warnedExplosionTemplate_ = false;
  bool warnedEnemyKind_ = false;
  bool warnedEnemyTemplate_ = false;
  bool warnedCharacter_ = false;
};

}  // namespace hc
