/*
 * Turns level records into scene objects under one parent and tallies the result in a report the
 * caller owns. The road, the recorded items and the road-derived bends and spawners are separate
 * steps that a loader calls in turn. The last step reads its bend points from the scene's path
 * follower, not from the level record, so the follower must already hold them. Template ids pass
 * one shared check, which turns a bad id into a skipped object instead of a failed build.
 */
#include "level/LevelBuilder.h"

#include "core/LevelController.h"
#include "level/LevelItemScript.h"
#include "level/LevelItemTable.h"
#include "level/PathFollower.h"
#include "level/PathGenerator.h"
#include "level/TransformSaver.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace hc {

Transform* BendRotateTransform(GameObject& bend) {
  if (auto* rc = bend.GetComponent<IRotateController>())
    if (Transform* t = rc->GetRotateTransform()) return t;
  if (Transform* t = bend.transform().Find("RotateTransform")) return t;
  return &bend.transform();
}

// The set of reported ids lives as long as the builder, so a new builder logs the same id again.
// With 60 templates, ids 0 to 59 pass the range check and 60 fails it; an id in range still fails
// when its recipe is empty or unregistered.
bool LevelBuilder::HasTemplate(int id) {
  if (id < 0 || id >= static_cast<int>(prefabs_.size())) {
    if (reported_.insert(id).second)
      Log::Warning("Level item id " + std::to_string(id) + " is outside the template list (0.." +
                   std::to_string(static_cast<int>(prefabs_.size()) - 1) + "); skipped");
    return false;
  }
  const std::string& recipe = prefabs_[static_cast<size_t>(id)];
  if (recipe.empty() || !Templates::Has(recipe)) {
    if (reported_.insert(id).second) Log::Info("Level item id " + std::to_string(id) + " has no template yet; skipped");
    return false;
  }
  return true;
}

GameObject* LevelBuilder::BuildItem(const LevelItemData& record) {
  if (!HasTemplate(record.levelItemID)) {
    ++report_.itemsSkipped;
    return nullptr;
  }
  GameObject* item = Engine::Get().scene().Instantiate(prefabs_[static_cast<size_t>(record.levelItemID)], parent_);
  if (!item) {
    ++report_.itemsSkipped;
    return nullptr;
  }
  // An item with its own loader takes the whole record, placement included; any other item gets
  // just its transform.
  if (auto* saver = item->GetComponent<ILevelObject>())
    saver->LoadItem(record);
  else
    record.transformSaveData.SetTransform(*item);
  ++report_.itemsBuilt;
  if (record.levelItemID == LevelItemIds::kEnemySpawner) ++report_.spawners;
  return item;
}

PathGenerator* LevelBuilder::BuildRoad(const std::string& roadTemplate, const NewLevelData& level) {
  if (!Templates::Has(roadTemplate)) {
    Log::Warning("No road template \"" + roadTemplate + "\"; the level has no road");
    return nullptr;
  }
  GameObject* road = Engine::Get().scene().Instantiate(roadTemplate, parent_);
  PathGenerator* generator = road ? road->GetComponent<PathGenerator>() : nullptr;
  if (!generator) {
    Log::Warning("The road template \"" + roadTemplate + "\" has no path generator; the level has no road");
    return nullptr;
  }
  generator->GeneratePath(level);
  // The length is read after the path is generated, and with fewer than 2 points the report keeps
  // its previous value.
  if (PathCreator* creator = road->GetComponent<PathCreator>())
    if (level.pathPointsData.points.size() >= 2) report_.roadLength = creator->length();
  report_.bends = static_cast<int>(generator->turnRotations.size());
  return generator;
}

// Leaves the built and skipped item counts alone, since these objects come from no record.
GameObject* LevelBuilder::Spawn(int id, const Vec3& position, const Quat& rotation) {
  if (!HasTemplate(id)) return nullptr;
  return Engine::Get().scene().Instantiate(prefabs_[static_cast<size_t>(id)], position, rotation, parent_);
}

// Nothing is cleared first: each call adds another set of bends and spawners to the level and the
// controller's list.
void LevelBuilder::PlaceBendsAndSpawners(float firstSpawnerAhead) {
  PathFollower* follower = PathFollower::instance.Get();
  if (!follower) {
    Log::Warning("No path follower in the scene; the level's bends and spawners are not placed");
    return;
  }
  LevelController* controller = LevelController::instance.Get();
  auto addSpawner = [&](GameObject* spawner, bool active) {
    if (!spawner) return;
    spawner->SetActive(active);
    ++report_.spawners;
    if (controller) controller->enemySpawners.emplace_back(spawner);
  };
  const Vec3 start = follower->transform().position() + kForward * firstSpawnerAhead;
  addSpawner(Spawn(LevelItemIds::kEnemySpawner, start, AngleAxis(180.f, kUp)), true);

  const size_t bends = follower->turnPoints.size();
  if (follower->turnRots.size() < bends || follower->parentRots.size() < bends ||
      follower->destinationPoints.size() < bends)
    Log::Warning("The road has " + std::to_string(bends) +
                 " bend points but fewer bend angles; missing angles read as 0");
  for (size_t i = 0; i < bends; ++i) {
    const float parentRot = i < follower->parentRots.size() ? follower->parentRots[i] : 0.f;
    const float turnRot = i < follower->turnRots.size() ? follower->turnRots[i] : 0.f;
    // Without a destination the turn point stands in, so the spawner is measured from the bend
    // itself.
    const Vec3 destination =
        i < follower->destinationPoints.size() ? follower->destinationPoints[i] : follower->turnPoints[i];
    // The bend turns the crowd to face -turnRot at the next anchor. Its spawner stands on the next
    // stretch, kBendSpawnerAhead units along that heading, turned round to face the crowd (placed
    // even while the bend has no template yet).
    const Quat heading = AngleAxis(-turnRot, kUp);
    if (GameObject* bend = Spawn(LevelItemIds::kBend, follower->turnPoints[i], AngleAxis(parentRot, kUp))) {
      Transform* rt = BendRotateTransform(*bend);
      rt->SetRotation(heading);
      rt->SetPosition(destination);
    }
    // For turnRot 0 the heading is the identity: the spawner stands 40 units along kForward from
    // the destination, turned 180 degrees.
    addSpawner(Spawn(LevelItemIds::kEnemySpawner, destination + kBendSpawnerAhead * (heading * kForward),
                     heading * AngleAxis(180.f, kUp)),
               false);
  }
}

}  // namespace hc
