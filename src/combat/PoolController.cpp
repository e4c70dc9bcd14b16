/*
 * Keeps spare enemies, soldiers, bullets, explosion effects and burning patches, and hands them
 * out again instead of building new ones. Awake picks the template families and installs the
 * army's links; Start then builds the first stock from those templates, so the choice must come
 * first. A request takes a usable spare when one is listed and otherwise instantiates a template,
 * and the matching Add method lists the object again. Enemies work differently: they stay listed
 * while in use, and being inactive marks them as free.
 */
#include "combat/PoolController.h"

#include <algorithm>
#include <cmath>

#include "army/ArmyLinks.h"
#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "army/CrowdRules.h"
#include "combat/Bullet.h"
#include "combat/BulletExplosionBaseController.h"
#include "combat/BulletKinds.h"
#include "combat/CombatTemplates.h"
#include "combat/LavaGround.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "platform/Rigidbody.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

// A reference can still lead to an object whose destruction is pending, so a null check alone is
// not enough before a hand-out.
bool Usable(const GameObject* go) { return go && !go->isDestroying(); }

struct RemoteFlags {
  bool spriteBullets = false;
  bool optimizedFigure = true;
  bool rigidbodyOptimization = false;
};

// The config manager wins when it exists. Otherwise the remote settings are asked, with the
// struct's defaults as fallback values; with no engine either, the defaults stand: regular
// bullets, the optimized figure, no rigidbody optimization.
RemoteFlags ReadFlags() {
  RemoteFlags f;
  if (const RemoteConfigManager* rc = RemoteConfigManager::Instance.Get()) {
    f.spriteBullets = rc->spriteBulletsOpen;
    f.optimizedFigure = rc->optimizedStickmanActive;
    f.rigidbodyOptimization = rc->rigidbodyOptimizationActive;
  } else if (Engine::Exists()) {
    const RemoteSettings& rs = Engine::Get().remoteSettings();
    f.spriteBullets = rs.GetBool("bullet_optimization_on", f.spriteBullets);
    f.optimizedFigure = rs.GetBool("optimized_stickman_active", f.optimizedFigure);
    f.rigidbodyOptimization = rs.GetBool("rigidbody_optimization_active", f.rigidbodyOptimization);
  }
  return f;
}

// Takes `chosen` as the family in use unless it is empty (then the plain family stays).
void UseFamily(std::vector<std::string>& inUse, const std::vector<std::string>& chosen, const char* what) {
  if (&inUse == &chosen) return;
  if (chosen.empty()) {
    Log::Warning(std::string("PoolController: the chosen ") + what +
                 " template family is empty; the plain one is used");
    return;
  }
  inUse = chosen;
}

// ---- The army's links into the pool keeper.

GameObject* LinkGetCharacter(int skin) {
  // Without a pool keeper a soldier is made straight from the army's own template list, with the
  // skin clamped to it: with 4 names, skin 9 takes entry 3 and skin -2 takes entry 0.
  if (PoolController* p = PoolController::instance.Get()) return p->GetCharacter(skin);
  const std::vector<std::string>& names = ArmyLinks::Get().characterTemplates;
  if (names.empty() || !Engine::Exists()) return nullptr;
  const size_t i = std::min(static_cast<size_t>(std::max(skin, 0)), names.size() - 1);
  return Engine::Get().scene().Instantiate(names[i]);
}

void LinkReturnCharacter(GameObject& soldier, bool isBoss) {
  // With no keeper nothing happens, and the soldier stays as the caller left it.
  if (PoolController* p = PoolController::instance.Get()) p->AddCharacterPool(soldier, isBoss);
}

void LinkClearCharacterPool() {
  if (PoolController* p = PoolController::instance.Get()) p->characterPool.Clear();
}

GameObject* LinkGetBullet(int bulletType) {
  PoolController* p = PoolController::instance.Get();
  return p ? p->GetBullet(bulletType) : nullptr;
}

void LinkComebackAxe(GameObject& bullet, Transform& model, CharacterController& owner) {
  if (Bullet* b = bullet.GetComponent<Bullet>()) b->ComebackSystem(model, owner);
}

void LinkClearTrail(GameObject& bullet) {
  if (Bullet* b = bullet.GetComponent<Bullet>())
    if (TrailRenderer* t = b->bulletTrail.Get()) t->Clear();
}

}  // namespace

// The links are plain functions that look up the current keeper on each call, so none of them
// holds a pointer to this one that could outlive it.
void PoolController::InstallArmyLinks() {
  ArmyLinks& l = ArmyLinks::Get();
  l.getCharacter = LinkGetCharacter;
  l.returnCharacter = LinkReturnCharacter;
  l.clearCharacterPool = LinkClearCharacterPool;
  l.getBullet = LinkGetBullet;
  l.comebackAxe = LinkComebackAxe;
  l.clearTrail = LinkClearTrail;
}

void PoolController::Awake() {
  ChooseTemplates();
  instance = this;
  // The device check comes last: a small device gets sprite bullets whatever the remote flag says.
  if (Engine::Exists()) {
    const DeviceInfo& d = Engine::Get().device();
    // The two limits differ at the edge: memory exactly at its limit does not count as small, a
    // processor exactly at its limit does. Either one is enough.
    if (d.systemMemoryMB < kSpriteBulletMemoryMB || d.processorFrequencyMHz <= kSpriteBulletMaxProcessorMHz)
      bulletBasePrefab = newBulletBasePrefab;
  }
  InstallArmyLinks();
}

// The two figure flags together choose among four family pairs; with both off the plain lists
// stay. Enemies and soldiers are switched separately, so an empty enemy family keeps the plain
// enemies while the soldiers may still change.
void PoolController::ChooseTemplates() {
  const RemoteFlags f = ReadFlags();
  bulletBasePrefab = f.spriteBullets ? newBulletBasePrefab : oldBulletBasePrefab;
  if (f.optimizedFigure && f.rigidbodyOptimization) {
    UseFamily(enemyPrefabs, rbOptimizedNewEnemyPrefabs, "enemy");
    UseFamily(characterPrefabs, rbOptimizedNewCharPrefabs, "soldier");
  } else if (f.optimizedFigure) {
    UseFamily(enemyPrefabs, newEnemyPrefabs, "enemy");
    UseFamily(characterPrefabs, newCharacterPrefabs, "soldier");
  } else if (f.rigidbodyOptimization) {
    UseFamily(enemyPrefabs, rbOptimizedEnemyPrefabs, "enemy");
    UseFamily(characterPrefabs, rbOptimizedCharPrefabs, "soldier");
  }
}

void PoolController::Start() {
  if (Engine::Exists()) {
    FillCharacters(CharactersToFill(), Engine::Get().prefs().GetInt(PrefConstants::SelectedCharacterItem, 0));
    // The crowd is capped before it is multiplied, and a negative rate counts as 0. Fractions
    // round up: 3 soldiers at 0.5 bullets each give 1.5, so 2 bullets are made.
    const float crowd = static_cast<float>(std::min(StartingCrowd(), CrowdRules::kMaxCrowd));
    PrepareShotLooks();
    FillBullets(static_cast<int>(std::ceil(crowd * std::max(prefillBulletsPerSoldier, 0.f))));
    FillExplosions(static_cast<int>(std::ceil(crowd * std::max(prefillExplosionsPerSoldier, 0.f))));
    // Must follow the fills, because it measures the first soldier and bullet in stock and
    // multiplies by the pool sizes.
    ReserveRoutines();
    // Soldiers and bullets bring their colliders and bodies into the physics world when they first
    // come out of the pool (a soldier its body parts, a bullet its sphere or its piercing capsule):
    // their records are made now, counted on the first of each pool.
    size_t colliders = 0, bodies = 0;
    // One object stands for its whole pool. Inactive children are included because the stock is
    // hidden, and each object counts for at least one collider and one body: 50 bullets without a
    // rigidbody still reserve 50 bodies.
    const auto count = [&](const FreeList<Ref<GameObject>>& pool) {
      const GameObject* sample = pool.empty() ? nullptr : pool.front().Get();
      if (!sample) return;
      colliders += pool.size() * std::max<size_t>(sample->GetComponentsInChildren<Collider>(true).size(), 1);
      bodies += pool.size() * std::max<size_t>(sample->GetComponentsInChildren<Rigidbody>(true).size(), 1);
    };
    count(characterPool);
    count(bulletPool);
    Engine::Get().physics().Reserve(colliders, bodies);
  }
  // Raised without an engine too, when nothing was filled.
  OnPoolFilled.Raise();
}

// Makes room for the routines and tweens that the stock can start, so it depends on the pool sizes
// at the time of the call. An empty pool adds no routine frames. With 40 soldiers in stock the
// tween room asked for is 2 * 40 + 256 = 336.
void PoolController::ReserveRoutines() {
  FrameReservation frames;
  // Every soldier ever out may come back to the free list at once; bosses list themselves as they die.
  characterPool.Reserve(2 * static_cast<size_t>(CrowdRules::kMaxCrowd));
  bossCharacterPool.reserve(static_cast<size_t>(CrowdRules::kMaxCrowd));
  if (!characterPool.empty())
    if (GameObject* go = characterPool.front().Get())
      if (CharacterController* c = go->GetComponent<CharacterController>())
        c->ReserveRoutines(frames, characterPool.size());
  if (!bulletPool.empty())
    if (GameObject* base = bulletPool.front().Get())
      if (Bullet* b = base->GetComponentInChildren<Bullet>(true)) b->ReserveRoutines(frames, bulletPool.size());
  // The crowd can take in every soldier made ahead at once (a gate emptying the pool).
  if (CharacterParent* crowd = CharacterParent::instance.Get())
    crowd->ReserveFor(characterPool.size() + crowd->charList.size());
  // A soldier's weapon swap, a thrown weapon's release and the shrink of one leaving the crowd.
  ReserveRoom(frames, 2 * characterPool.size() + 256);
}

// Requests add up over the keeper's life, and the scheduler and the tweens are given the running
// total, not just the new part: 336 tweens followed by 100 more asks for 436. A later caller
// therefore does not eat into the room of an earlier one.
void PoolController::ReserveRoom(const FrameReservation& frames, size_t tweens) {
  frames_.Add(frames);
  frames_.Commit();
  routineRoom_ += frames.total();
  tweenRoom_ += tweens;
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->Reserve(routineRoom_);
  if (Engine::Exists()) Engine::Get().tweens().Reserve(tweenRoom_);
}

// Missing preferences count as 1, and a negative result becomes 0, so the fill sizes derived from
// it start from a valid count.
int PoolController::StartingCrowd() const {
  if (!Engine::Exists()) return 0;
  const Preferences& prefs = Engine::Get().prefs();
  const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get();
  const bool idle = remote && remote->isIdleLevelEndActive;
  const int start = CrowdRules::StartSoldiers(prefs.GetInt(PrefConstants::UpgradeLevel(0), 1), idle,
                                              prefs.GetInt(PrefConstants::StickmanStartCount, 1));
  return std::max(start, 0);
}

int PoolController::CharactersToFill() const {
  if (!Engine::Exists()) return 0;
  // Three times the starting crowd, or the configured number if that is larger, within the crowd
  // limit. A start of 20 with 30 configured gives 60, provided the limit allows it.
  return std::clamp(std::max(prefillCharacters, 3 * StartingCrowd()), 0, CrowdRules::kMaxCrowd);
}

// The count is a target for the pool's size, not a number to add: with 10 in the pool and a count
// of 25, 15 are made. A pool that is already large enough returns before the container is created.
void PoolController::FillBullets(int count) {
  if (static_cast<int>(bulletPool.size()) >= count) return;
  Scene& scene = gameObject().scene();
  Transform& parent = Container(bulletContainer, "BulletContainer")->transform();
  while (static_cast<int>(bulletPool.size()) < count) {
    GameObject* base = scene.Instantiate(bulletBasePrefab, &parent);
    // A base without its bullet part is removed at once and ends the fill. Trying again would
    // never bring the pool up to the count, and the loop would not end.
    if (!base || !base->GetComponent<Bullet>()) {
      if (base) scene.DestroyImmediate(base);
      break;  // GetBullet names the broken template when a shot asks for it
    }
    ++bulletBasesMade_;
    bulletPool.PushBack(Ref<GameObject>(base));
  }
}

void PoolController::FillExplosions(int count) {
  if (static_cast<int>(bulletExplosionPool.size()) >= count) return;
  Scene& scene = gameObject().scene();
  Transform& parent = Container(bulletExplosionContainer, "BulletExplosionContainer")->transform();
  while (static_cast<int>(bulletExplosionPool.size()) < count) {
    GameObject* base = scene.Instantiate(explosionParticleBasePrefab, &parent);
    // The same stop as for bullets: a template that gives no usable base must end the loop.
    if (!base || !base->GetComponent<BulletExplosionBaseController>()) {
      if (base) scene.DestroyImmediate(base);
      break;
    }
    ++explosionBasesMade_;
    bulletExplosionPool.PushBack(Ref<GameObject>(base));
  }
}

namespace {
// Room in a kind list past what was counted: an enemy made from a picked-up stickman, or the odd one
// the stream makes beyond the fill, joins the list when it dies.
constexpr size_t kSpareEnemyRoom = 16;
}  // namespace

// Each call adds to the capacity already reserved. An empty list with no capacity and 10 more
// expected asks for max(0, 0 + 16) + 10 = 26 entries; if it gets exactly that, 5 more then ask for
// 31.
void PoolController::RoomForEnemies(int zombieType, int more) {
  if (more <= 0) return;
  std::vector<Ref<GameObject>>& list = zombiePool[zombieType];
  // On top of the room already there: several packs may be out before the first one's enemies die.
  list.reserve(std::max(list.capacity(), list.size() + kSpareEnemyRoom) + static_cast<size_t>(more));
}

// Builds hidden enemies up to the count, while the room only reserves list entries. An unknown
// kind gives null here instead of being clamped as in GetZombie. The enemy returned stays listed,
// so it is a look at the kind and not a hand-out.
GameObject* PoolController::FillEnemies(int zombieType, int count, int room, const Vec3& position) {
  if (zombieType < 0 || zombieType >= static_cast<int>(enemyPrefabs.size())) return nullptr;
  std::vector<Ref<GameObject>>& list = zombiePool[zombieType];
  list.reserve(static_cast<size_t>(std::max({count, room, 0})) + kSpareEnemyRoom);
  Scene& scene = gameObject().scene();
  Transform& parent = Container(enemyContainer, "EnemyContainer")->transform();
  while (static_cast<int>(list.size()) < count) {
    GameObject* made =
        scene.Instantiate(enemyPrefabs[static_cast<size_t>(zombieType)], position, Quat(1, 0, 0, 0), &parent);
    if (!made) break;  // the scene logged the missing template
    // GetZombie takes an inactive entry as free and would pass over an active one.
    made->SetActive(false);
    list.emplace_back(made);
  }
  for (const Ref<GameObject>& r : list)
    if (GameObject* go = r.Get(); Usable(go)) return go;
  return nullptr;
}

// The whole stock gets one look, the nearest valid one. GetCharacter hands it out whatever look it
// is asked for, so the look must be right when the stock is made.
void PoolController::FillCharacters(int count, int selectedCharIndex) {
  if (characterPrefabs.empty()) return;
  const int last = static_cast<int>(characterPrefabs.size()) - 1;
  const std::string& name = characterPrefabs[static_cast<size_t>(std::clamp(selectedCharIndex, 0, last))];
  Scene& scene = gameObject().scene();
  while (static_cast<int>(characterPool.size()) < count) {
    GameObject* soldier = scene.Instantiate(name);
    if (!soldier) break;
    soldier->SetActive(false);
    characterPool.PushBack(Ref<GameObject>(soldier));
  }
}

void PoolController::OnDestroy() {
  // A newer keeper may have taken the place already, and it must stay registered when the older
  // one goes.
  if (instance.Get() == this) instance.Reset();
}

// Made on first use, and made again if the container has been destroyed since.
GameObject* PoolController::Container(Ref<GameObject>& slot, const char* name) {
  if (GameObject* go = slot.Get()) return go;
  GameObject* go = gameObject().scene().CreateObject(name, &transform());
  slot = go;
  return go;
}

// Type -3 becomes 0 and type 20 becomes 12. Bullets and explosions share one warning flag, so only
// the first bad type of either is logged.
int PoolController::ClampBulletType(int bulletType, const char* what) {
  if (IsBulletType(bulletType)) return bulletType;
  const int clamped = std::clamp(bulletType, 0, kBulletTypeCount - 1);
  if (!warnedBullet_) {
    warnedBullet_ = true;
    Log::Warning(std::string("PoolController: ") + what + " type " + std::to_string(bulletType) +
                 " is outside 0-12; type " + std::to_string(clamped) + " is used");
  }
  return clamped;
}

// ---- Enemies.

GameObject* PoolController::GetZombie(int zombieType, const Vec3& position, const Quat& rotation) {
  if (enemyPrefabs.empty()) {
    if (!warnedEnemyTemplate_) {
      warnedEnemyTemplate_ = true;
      Log::Warning("PoolController: no enemy templates; no enemy is made");
    }
    return nullptr;
  }
  const int last = static_cast<int>(enemyPrefabs.size()) - 1;
  if (zombieType < 0 || zombieType > last) {
    const int clamped = std::clamp(zombieType, 0, last);
    if (!warnedEnemyKind_) {
      warnedEnemyKind_ = true;
      Log::Warning("PoolController: enemy kind " + std::to_string(zombieType) + " is outside 0-" +
                   std::to_string(last) + "; kind " + std::to_string(clamped) + " is used");
    }
    zombieType = clamped;
  }
  std::vector<Ref<GameObject>>& list = zombiePool[zombieType];
  for (const Ref<GameObject>& r : list) {
    GameObject* go = r.Get();
    if (!Usable(go)) continue;  // an entry that cannot be read is skipped
    // A reused enemy comes back still inactive and where it was left; the position and rotation
    // serve only a newly made one. The caller must place and activate it, and until then another
    // call for this kind returns the same enemy.
    if (!go->activeSelf()) return go;
  }
  GameObject* made = gameObject().scene().Instantiate(enemyPrefabs[static_cast<size_t>(zombieType)], position, rotation,
                                                      &Container(enemyContainer, "EnemyContainer")->transform());
  if (!made) return nullptr;  // the scene logged the missing template
  // Listed while still in use, so its later return finds it there.
  list.emplace_back(made);
  return made;
}

// Only lists the enemy. It becomes available once it is inactive, and hiding it is left to the
// caller.
void PoolController::AddZombiePool(int zombieType, GameObject* zombie) {
  if (!Usable(zombie)) return;
  std::vector<Ref<GameObject>>& list = zombiePool[zombieType];
  // A kind list keeps every enemy it made, so one coming back is usually listed already.
  for (const Ref<GameObject>& r : list)
    if (r.Get() == zombie) return;
  list.emplace_back(zombie);
}

void PoolController::AddZombiePool(int zombieType, Component* zombie) {
  if (zombie) AddZombiePool(zombieType, &zombie->gameObject());
}

// ---- Soldiers.

GameObject* PoolController::GetCharacter(int selectedCharIndex) {
  // Entries that are gone or being destroyed drop out of the list during the search.
  while (!characterPool.empty()) {
    GameObject* go = characterPool.PopFront().Get();
    if (Usable(go)) return go;
  }
  if (characterPrefabs.empty()) {
    if (!warnedCharacter_) {
      warnedCharacter_ = true;
      Log::Warning("PoolController: no soldier templates; no soldier is made");
    }
    return nullptr;
  }
  const int last = static_cast<int>(characterPrefabs.size()) - 1;
  if ((selectedCharIndex < 0 || selectedCharIndex > last) && !warnedCharacter_) {
    warnedCharacter_ = true;
    Log::Warning("PoolController: soldier look " + std::to_string(selectedCharIndex) + " is outside 0-" +
                 std::to_string(last) + "; the nearest look is used");
  }
  const size_t index = static_cast<size_t>(std::clamp(selectedCharIndex, 0, last));
  return gameObject().scene().Instantiate(characterPrefabs[index]);
}

// Bosses go to a list of their own that GetCharacter does not draw from. There is no check for
// duplicates, so a soldier must be returned only once per hand-out.
void PoolController::AddCharacterPool(GameObject& soldier, bool isBoss) {
  if (isBoss)
    bossCharacterPool.emplace_back(&soldier);
  else
    characterPool.PushBack(Ref<GameObject>(&soldier));
}

// ---- Bullets.

GameObject* PoolController::GetBullet(int bulletType) {
  // Clamped first, so the pooled base and a new one are shaped as the same valid type. One pooled
  // base is tried; if it cannot become the shot, the template is used.
  bulletType = ClampBulletType(bulletType, "bullet");
  if (!bulletPool.empty()) {
    GameObject* base = bulletPool.PopFront().Get();
    if (Usable(base))
      if (Bullet* pooled = base->GetComponent<Bullet>())
        if (GameObject* shot = pooled->ActivateAs(bulletType)) return shot;
    // Anything wrong with the pooled base: a new one is made below.
  }
  GameObject* base =
      gameObject().scene().Instantiate(bulletBasePrefab, &Container(bulletContainer, "BulletContainer")->transform());
  Bullet* made = base ? base->GetComponent<Bullet>() : nullptr;
  GameObject* shot = made ? made->ActivateAs(bulletType) : nullptr;
  if (!shot) {
    if (!warnedBulletTemplate_) {
      warnedBulletTemplate_ = true;
      Log::Error("PoolController: bullet base template \"" + bulletBasePrefab + "\" gives no bullet of type " +
                 std::to_string(bulletType) + "; the shot is skipped");
    }
    if (base) gameObject().scene().DestroyImmediate(base);
    return nullptr;
  }
  // Counted only after the base has become a shot, so a broken template does not raise the number.
  ++bulletBasesMade_;
  return shot;
}

void PoolController::AddBulletPool(GameObject& bullet) {
  if (!bullet.activeSelf()) return;  // already back: listing it twice would hand it out twice
  // Hidden before it is listed, which also makes a second return of the same bullet stop at the
  // check above.
  bullet.SetActive(false);
  bulletPool.PushBack(Ref<GameObject>(&bullet));
}

// ---- Explosion effects.

GameObject* PoolController::GetBulletExplosion(int bulletType) {
  // Follows the same path as GetBullet: clamp, one pooled base, then the template, with a failed
  // new base destroyed at once.
  bulletType = ClampBulletType(bulletType, "explosion");
  if (!bulletExplosionPool.empty()) {
    GameObject* base = bulletExplosionPool.PopFront().Get();
    if (Usable(base))
      if (BulletExplosionBaseController* ctl = base->GetComponent<BulletExplosionBaseController>())
        if (GameObject* shot = ctl->GetBulletExplosion(bulletType)) return shot;
  }
  GameObject* base = gameObject().scene().Instantiate(
      explosionParticleBasePrefab, &Container(bulletExplosionContainer, "BulletExplosionContainer")->transform());
  BulletExplosionBaseController* ctl = base ? base->GetComponent<BulletExplosionBaseController>() : nullptr;
  GameObject* shot = ctl ? ctl->GetBulletExplosion(bulletType) : nullptr;
  if (!shot) {
    if (!warnedExplosionTemplate_) {
      warnedExplosionTemplate_ = true;
      Log::Error("PoolController: explosion base template \"" + explosionParticleBasePrefab +
                 "\" gives no effect of type " + std::to_string(bulletType) + "; no effect is shown");
    }
    if (base) gameObject().scene().DestroyImmediate(base);
    return nullptr;
  }
  ++explosionBasesMade_;
  return shot;
}

// Only lists the effect; ExplosionPooler hides it right after this call.
void PoolController::AddPoolExplosion(GameObject& obj) { bulletExplosionPool.PushBack(Ref<GameObject>(&obj)); }

// ---- Burning patches.

GameObject* PoolController::GetLavaGround(const std::string& prefab, const Vec3& position) {
  auto it = lavaGroundPool.find(prefab);
  if (it != lavaGroundPool.end()) {
    std::vector<Ref<GameObject>>& free = it->second;
    // The patch returned last goes out first, and unusable entries are discarded on the way.
    while (!free.empty()) {
      GameObject* go = free.back().Get();
      free.pop_back();
      if (!Usable(go)) continue;
      // Moved before it is activated, because activation starts the burn and the patch must
      // already lie at its new place.
      go->transform().SetPositionAndRotation(position, Quat(1, 0, 0, 0));
      go->SetActive(true);
      return go;
    }
  }
  GameObject* go = gameObject().scene().Instantiate(prefab, position, Quat(1, 0, 0, 0),
                                                    &Container(bulletContainer, "BulletContainer")->transform());
  if (!go) return nullptr;
  // The patch may have been enabled already, but it reads this name only when it has burnt out, so
  // setting it now is early enough.
  if (LavaGround* patch = go->GetComponent<LavaGround>()) patch->SetPooled(prefab);
  if (!go->activeSelf()) go->SetActive(true);
  return go;
}

void PoolController::AddLavaGroundPool(GameObject& patch, const std::string& prefab) {
  // An inactive patch is already back, and a second entry would let two fires share it.
  if (!patch.activeSelf()) return;
  patch.SetActive(false);
  lavaGroundPool[prefab].emplace_back(&patch);
}

}  // namespace hc
