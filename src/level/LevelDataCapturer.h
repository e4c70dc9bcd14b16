#pragma once
// Turns a level standing in a scene back into a level record: one item record per object that
// carries a TransformSaver, plus the road's anchors. Two ways to capture:
//  - template mode (isSavingLevelPrefab): the hierarchy under this object's root; the road is the
//    first path-creator among its active objects (items switched off are left out, but for those
//    that only wait for their turn, such as enemy spawners), anchor i at i = 0, 3, 6, ... plus the road
//    object's world position;
//  - scene mode: every TransformSaver of the scene, and a road through every WayPointObject (the
//    markers walked from the last made to the first).
// SetComponents equips an older hand-built level hierarchy with savers and item ids so that it can
// be captured.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "level/LevelData.h"
#include "level/TransformSaver.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class PathCreator;

class LevelDataCapturer : public Component {
 public:
  Ref<PathCreator> pathCreator;
  bool isSavingLevelPrefab = true;
  std::string savePath;  // authoring folder of the shipped records; not used by the game

  // What SetComponents adds to a bend and a metal-ball system (the folders that own those
  // components fill these at registration).
  static inline std::function<void(GameObject& bend, GameObject& rotateTransform)> equipRotateController;
  static inline std::function<void(GameObject& system)> equipMetalBallSystem;

  // A new record of the level (the id does not change what is captured).
  NewLevelData SaveLevelData(int levelIdToSave);
  // Appends the items and sets the road of levelData. False when a template-mode capture finds no
  // road (logged); the items written so far stay.
  bool WriteDataToLevel(NewLevelData& levelData);
  // Authoring: savers and ids for the named children of a hand-built level. False (logged) at the
  // first child that does not fit.
  bool SetComponents();

  // The active objects of the hierarchy under this object's root carrying a T, in hierarchy order.
  template <typename T>
  std::vector<T*> GetLevelItems() const {
    std::vector<T*> out;
    Collect(gameObject().transform().root()->gameObject(), out);
    return out;
  }

 private:
  template <typename T>
  static void Collect(GameObject& object, std::vector<T*>& out) {
    if (!object.activeSelf()) {
      // An item switched off only while it waits for its turn in a run is still part of the level.
      if constexpr (std::is_same_v<T, TransformSaver>)
        if (TransformSaver* s = object.GetComponent<TransformSaver>(); s && s->waitsSwitchedOff) out.push_back(s);
      return;
    }
    if (T* t = object.GetComponent<T>()) out.push_back(t);
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), out);
  }
  bool SetPathData(NewLevelData& levelData);
};

}  // namespace hc
