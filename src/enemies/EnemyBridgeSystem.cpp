/*
 * Fills a bridge with jumpers one by one and sends them off when a soldier enters its trigger.
 * Placement and Jump are routines that share enemyList and isSuicide_: the first appends to the
 * list, the second works through a copy of it. HandleTrigger raises the flag before starting Jump,
 * which also stops Placement at its next turn. A record has to be loaded before placement, which
 * reads spawnCount as it goes.
 */
#include "enemies/EnemyBridgeSystem.h"

#include "core/StringConstants.h"
#include "enemies/BridgeEnemy.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyTally.h"
#include "enemies/SetPieceRecords.h"
#include "enemies/SetPieceStats.h"
#include "platform/Collider.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hc {

void EnemyBridgeSystem::Awake() {
  ++SetPieceStats::Get().bridges;
  if (enemySpawnT.empty())
    LogSetPieceProblem("enemy bridge " + gameObject().name() + " has no spots; no jumper stands on it");
}

void EnemyBridgeSystem::Start() {
  if (EnemyLinks::Get().optimizedStickmanActive()) enemyPrefab = newEnemyPrefab;
  StartRoutine(Placement());
}

Routine EnemyBridgeSystem::Placement() {
  co_await NextFrame();
  // Drawn spots are erased from this copy; enemySpawnT must stay whole because MaxJumpers counts
  // it.
  std::vector<Ref<GameObject>> spots = enemySpawnT;
  Scene& scene = gameObject().scene();
  for (int i = 0; i < spawnCount; ++i) {
    if (spots.empty()) break;  // more jumpers than spots: the rest find no place
    if (isSuicide_) break;     // the leap has begun: late jumpers would stand there for ever
    // With 3 spots left the offset must be 0, 1 or 2, so this relies on the integer Range leaving
    // out its upper end.
    const auto pick = spots.begin() + Random::Range(0, static_cast<int>(spots.size()));
    GameObject* spot = pick->Get();
    spots.erase(pick);
    if (!spot) continue;
    GameObject* go = scene.Instantiate(enemyPrefab, &transform());
    BridgeEnemy* jumper = go ? go->GetComponent<BridgeEnemy>() : nullptr;
    if (!jumper) {
      if (go) scene.Destroy(go);
      LogSetPieceProblem("enemy bridge: template " + enemyPrefab + " is no jumper; the bridge stays empty");
      co_return;
    }
    Transform& t = go->transform();
    t.SetLocalPosition(spot->transform().localPosition());
    t.SetLocalRotation(spot->transform().localRotation());
    const Vec3 r = Random::OnUnitSphere();
    t.Translate(Vec3(r.x, 0.f, r.z) * 0.5f);
    jumper->groundHeight = transform().position().y;
    enemyList.emplace_back(jumper);
    ++SetPieceStats::Get().jumpersPlaced;
    // Counted only once the template has proved to be a jumper, so a skipped turn releases nobody.
    EnemyTally::Get().CountRelease();
    co_await Wait(kPlaceSeconds);
  }
}

void EnemyBridgeSystem::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void EnemyBridgeSystem::HandleTrigger(GameObject& other) {
  if (isSuicide_) return;
  // Soldiers stand on the layer "Character"; until the game names it, soldiers are told by their tag.
  const int soldiers = Layers::NameToLayer(StringConstants::Character);
  if (soldiers >= 0 ? other.layer() != soldiers : !other.CompareTag(StringConstants::Player)) return;
  isSuicide_ = true;
  ++SetPieceStats::Get().bridgeLeaps;
  const Transform& soldier = other.transform();
  // The point is worked out now and passed by value, so the soldier may move or die while the
  // jumpers leap. A soldier at z = 10 facing +z gives z = 4.
  StartRoutine(Jump(soldier.position() - kAimBehind * soldier.forward()));
}

Routine EnemyBridgeSystem::Jump(Vec3 target) {
  bool first = true;
  // Jump sleeps between leaps, so it walks a copy that no change to enemyList can disturb.
  const std::vector<Ref<BridgeEnemy>> jumpers = enemyList;
  for (const Ref<BridgeEnemy>& ref : jumpers) {
    BridgeEnemy* jumper = ref.Get();
    if (!jumper || jumper->isDie) continue;
    Transform& t = jumper->transform();
    if (first) target.y = t.position().y;  // they aim level, at the first jumper's height
    first = false;
    Vec3 aim = target;
    aim.y = t.position().y;
    // A jumper standing on the aim point has no direction to look in and leaps the way it already
    // faces.
    if (glm::distance(aim, t.position()) > 1e-3f) t.LookAt(aim);
    jumper->Leap(t.forward() * kLeapForward + kUp * kLeapUp);
    co_await Wait(Random::Range(0.05f, 0.1f));
  }
}

void EnemyBridgeSystem::SaveData(LevelItemData& data) { data.enemyBridgeData = EnemyBridgeData{spawnCount}; }

void EnemyBridgeSystem::LoadData(const LevelItemData& data) {
  if (!data.enemyBridgeData) return;
  // With 8 spots, a record of 12 becomes 8 and one of -1 becomes 0.
  spawnCount = ClampSetPieceCount("enemy bridge", "spawnCount", data.enemyBridgeData->spawnCount, 0, MaxJumpers(),
                                  "the bridge's spots");
}

}  // namespace hc
