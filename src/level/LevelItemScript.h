#pragma once
// How level items write themselves into records and read themselves back.
//  - ILevelObject: a scene object that is one level item (TransformSaver).
//  - ILevelItemScript: a component that carries item settings and owns one kind of per-item record.
//    The loader calls LoadData on every such component of an item, in component order; each
//    component reads only its own record.
//  - INavMeshSurface: a walkable surface that the loader bakes once the level is built. A surface
//    registers itself with GameLevelManager::AddNavMesh from its LoadData.
//  - IRotateController, IEditorPlane: what the loaders look for on bends and editor road pieces.

#include "level/LevelData.h"
#include "platform/GameObject.h"

namespace hc {

class ILevelObject {
 public:
  virtual ~ILevelObject() = default;
  virtual void SaveItem(NewLevelData& levelData) = 0;
  virtual void LoadItem(const LevelItemData& levelItemData) = 0;
};

class ILevelItemScript {
 public:
  virtual ~ILevelItemScript() = default;
  // Put a new record of its own kind into data (replacing any record of that kind).
  virtual void SaveData(LevelItemData& data) = 0;
  virtual void LoadData(const LevelItemData& data) = 0;
};

// A bend of the road: the transform that turns the crowd (RotateController).
class IRotateController {
 public:
  virtual ~IRotateController() = default;
  virtual Transform* GetRotateTransform() = 0;
};

// A road piece of the level editor's grid (PanelController): the editor keeps these in its plane list.
class IEditorPlane {
 public:
  virtual ~IEditorPlane() = default;
};

class INavMeshSurface {
 public:
  virtual ~INavMeshSurface() = default;
  virtual void BuildNavMesh() = 0;
};

}  // namespace hc
