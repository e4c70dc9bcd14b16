#pragma once
// One per level item template: connects the item's scene object to its level record.

#include "level/LevelItemScript.h"
#include "platform/Component.h"

namespace hc {

class TransformSaver : public Component, public ILevelObject {
 public:
  explicit TransformSaver(int id = 0) : levelItemID(id) {}

  int levelItemID = 0;
  // The item stays switched off until the run needs it (an enemy spawner waiting for its bend); a
  // level capture takes it all the same.
  bool waitsSwitchedOff = false;

  // Places the object as the record says, then every ILevelItemScript of the object reads the record.
  void LoadItem(const LevelItemData& record) override;
  // Appends a record of this object: placement, then every ILevelItemScript's own record, then the id.
  void SaveItem(NewLevelData& levelData) override;

  TransformSaveData GetTransformSaveData() const;
  void SetLevelsTransformData(LevelItemData& record) const { record.transformSaveData = GetTransformSaveData(); }
};

}  // namespace hc
