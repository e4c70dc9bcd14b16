/*
 * Saves and restores the local placement of a bend's rotate transform; saving falls back to the
 * bend itself, loading does not.
 */
#include "obstacles/RotateController.h"

#include "platform/Log.h"

namespace hc {

Transform* RotateController::GetRotateTransform() {
  if (GameObject* go = rotateTransform.Get()) return &go->transform();
  return &transform();
}

void RotateController::SaveData(LevelItemData& data) { data.rotaterData = RotaterData(*GetRotateTransform()); }

void RotateController::LoadData(const LevelItemData& data) {
  if (!data.rotaterData) return;
  // Bypasses GetRotateTransform, whose fallback would make the record move, turn and scale the
  // whole bend.
  GameObject* go = rotateTransform.Get();
  if (!go) {
    Log::Warning("Bend " + gameObject().name() + ": the template has no rotate transform; its record is ignored");
    return;
  }
  Transform& t = go->transform();
  t.SetLocalPosition(data.rotaterData->pos);
  t.SetLocalRotation(data.rotaterData->rot);
  t.SetLocalScale(data.rotaterData->scale);
}

}  // namespace hc
