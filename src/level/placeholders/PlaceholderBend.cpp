/*
 * Applies and records the local transform of one child, using the same lookup for loading and
 * saving.
 */
#include "level/placeholders/PlaceholderBend.h"

namespace hc {

Transform* PlaceholderBend::GetRotateTransform() {
  Transform* t = transform().Find("RotateTransform");
  return t ? t : &transform();
}

void PlaceholderBend::LoadData(const LevelItemData& record) {
  // A record without this data leaves the transform as the template has it.
  if (!record.rotaterData) return;
  Transform* t = GetRotateTransform();
  t->SetLocalPosition(record.rotaterData->pos);
  t->SetLocalRotation(record.rotaterData->rot);
  t->SetLocalScale(record.rotaterData->scale);
}

void PlaceholderBend::SaveData(LevelItemData& record) { record.rotaterData = RotaterData(*GetRotateTransform()); }

}  // namespace hc
