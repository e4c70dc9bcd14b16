/*
 * Collects TransformSaver components and lets each one write its item into a NewLevelData, then
 * fills in the road from a bezier path or from the scene's markers, as isSavingLevelPrefab
 * decides. SaveLevelData starts with an empty record and hands it to WriteDataToLevel, which calls
 * SetPathData last, so a missing road does not cost the items. SetComponents is a separate step to
 * run before a capture: it finds objects by path and name and tags them through Saver, and a later
 * capture gathers what it tagged.
 */
#include "level/LevelDataCapturer.h"

#include <charconv>

#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "level/WayPointObject.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathCreator.h"

namespace hc {
namespace {

// Reuses a saver that is already there and overwrites its id, so running SetComponents twice on
// one hierarchy adds no second saver.
TransformSaver& Saver(GameObject& object, int id) {
  TransformSaver* saver = object.GetComponent<TransformSaver>();
  if (!saver) saver = object.AddComponent<TransformSaver>(id);
  saver->levelItemID = id;
  return *saver;
}

// Every child of the object at that path (none, logged, when the path is missing).
bool EachChild(Transform* from, const char* path, const std::function<void(GameObject&)>& f) {
  Transform* holder = from ? from->Find(path) : nullptr;
  if (!holder) {
    Log::Warning(std::string("Level capture: the level has no \"") + path + "\"");
    return false;
  }
  for (Transform* child : holder->children()) f(child->gameObject());
  return true;
}

}  // namespace

NewLevelData LevelDataCapturer::SaveLevelData(int /*levelIdToSave*/) {
  NewLevelData level;
  WriteDataToLevel(level);
  return level;
}

bool LevelDataCapturer::WriteDataToLevel(NewLevelData& levelData) {
  std::vector<TransformSaver*> savers =
      isSavingLevelPrefab ? GetLevelItems<TransformSaver>() : Engine::Get().scene().FindObjectsOfType<TransformSaver>();
  Log::Info("Level capture: " + std::to_string(savers.size()) + " items");
  for (TransformSaver* saver : savers) saver->SaveItem(levelData);
  return SetPathData(levelData);
}

bool LevelDataCapturer::SetPathData(NewLevelData& levelData) {
  PathPointsData road;
  if (isSavingLevelPrefab) {
    const std::vector<PathCreator*> roads = GetLevelItems<PathCreator>();
    if (roads.empty()) {
      Log::Error("Level capture: the level has no road; captured without one");
      return false;
    }
    pathCreator = roads.front();
    const Vec3 origin = roads.front()->transform().position();
    const BezierPath& path = roads.front()->bezierPath();
    // With 7 path points this takes 0, 3 and 6 and leaves out the handles between them.
    for (int i = 0; i < path.NumPoints(); i += 3) road.points.push_back(path.GetPoint(i) + origin);
  } else {
    const std::vector<WayPointObject*> markers = Engine::Get().scene().FindObjectsOfType<WayPointObject>();
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) road.points.push_back((*it)->transform().position());
  }
  levelData.pathPointsData = std::move(road);
  return true;
}

// Nothing is rolled back on failure: savers added before the child that does not fit stay on their
// objects. A level without "Guns" is accepted, but the Environment holders must exist.
bool LevelDataCapturer::SetComponents() {
  Transform& own = transform();
  Transform* root = own.root();
  Transform* guns = own.Find("Guns");
  if (guns) {
    for (Transform* child : guns->children()) {
      const std::string& name = child->gameObject().name();
      const size_t cut = name.find('_');
      int n = 0;
      // The number runs from the first "_" to the next one or to the end of the name. "Gun_3_Gold"
      // gives 3 and so id 16 + 3 = 19, while "Gun_" and "Gun_3a" are refused, because the whole
      // stretch must parse.
      const size_t end = name.find('_', cut == std::string::npos ? cut : cut + 1);
      const char* first = cut == std::string::npos ? nullptr : name.data() + cut + 1;
      const char* last = name.data() + (end == std::string::npos ? name.size() : end);
      auto [ptr, ec] =
          first ? std::from_chars(first, last, n) : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (!first || ec != std::errc() || ptr != last) {
        Log::Warning("Level capture: gun \"" + name + "\" has no number after its first \"_\"");
        return false;
      }
      Saver(child->gameObject(), n + LevelItemIds::kFirstGun);
    }
  }
  if (!EachChild(root, "Environment/Buildings", [](GameObject& b) { Saver(b, LevelItemIds::kSideBuilding); }))
    return false;
  if (!EachChild(&own, "Environment/Barriers", [](GameObject& b) { Saver(b, LevelItemIds::kBarrier); })) return false;
  for (Transform* child : own.children()) {
    GameObject& item = child->gameObject();
    const std::string& name = item.name();
    // The first matching name wins, and a child that matches none of the three gets no saver here.
    if (name.find("RotateController") != std::string::npos) {
      Saver(item, LevelItemIds::kBend);
      if (Transform* turn = child->GetChild(0); turn && equipRotateController)
        equipRotateController(item, turn->gameObject());
    } else if (name.find("EnemySpawner") != std::string::npos) {
      // A template-mode capture passes over inactive objects unless their saver has
      // waitsSwitchedOff set.
      item.SetActive(true);
      Saver(item, LevelItemIds::kEnemySpawner);
    } else if (name.find("MetalBallSystem") != std::string::npos) {
      Saver(item, LevelItemIds::kMetalBallSystem);
      if (equipMetalBallSystem) equipMetalBallSystem(item);
    }
  }
  return EachChild(root, "Environment", [](GameObject& g) {
    if (g.name().find("Ground") != std::string::npos) Saver(g, LevelItemIds::kGround);
  });
}

}  // namespace hc
