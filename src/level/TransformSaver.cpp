/*
 * Loads and saves one level item: placement is handled here, and the remaining fields are left to
 * the ILevelItemScript components on the same object.
 */
#include "level/TransformSaver.h"

#include <vector>

namespace hc {

void TransformSaver::LoadItem(const LevelItemData& record) {
  record.transformSaveData.SetTransform(gameObject());
  std::vector<ILevelItemScript*> scripts;
  gameObject().GetComponents<ILevelItemScript>(scripts);
  for (ILevelItemScript* s : scripts) s->LoadData(record);
}

void TransformSaver::SaveItem(NewLevelData& levelData) {
  LevelItemData record;
  record.transformSaveData = GetTransformSaveData();
  std::vector<ILevelItemScript*> scripts;
  gameObject().GetComponents<ILevelItemScript>(scripts);
  for (ILevelItemScript* s : scripts) s->SaveData(record);
  // Written after the scripts have run, so a value that a script put in this field does not
  // survive.
  record.levelItemID = levelItemID;
  levelData.AddLevelItem(std::move(record));
}

TransformSaveData TransformSaver::GetTransformSaveData() const {
  const Transform& t = transform();
  return TransformSaveData(t.position(), t.rotation(), t.localScale());
}

}  // namespace hc
