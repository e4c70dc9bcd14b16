/*
 * Keeps the visible objects in step with the current phase, once on enable and again after each
 * passed map.
 */
#include "idle/PlayerMapController.h"

#include "idle/IdleAreaController.h"

namespace hc {

void PlayerMapController::Show(const IdleMap& map) {
  // Everything is hidden first, so an index outside mapObjects leaves no phase set switched on by
  // this call.
  for (auto& o : lvlObjects)
    if (GameObject* g = o.Get()) g->SetActive(false);
  if (map.mapIndex < 0 || map.mapIndex >= static_cast<int>(mapObjects.size())) return;
  for (auto& o : mapObjects[static_cast<size_t>(map.mapIndex)].objects)
    if (GameObject* g = o.Get()) g->SetActive(true);
}

void PlayerMapController::OnEnable() {
  IdleAreaController* area = IdleAreaController::Instance.Get();
  // The subscription reports only later passes, so the present map is shown directly.
  if (const IdleMap* map = area ? area->GetCurrentMap() : nullptr) Show(*map);
  Ref<PlayerMapController> self(this);
  token_ = IdleAreaController::OnMapPassed.Subscribe([self](const IdleMap& map) {
    if (PlayerMapController* p = self.Get()) p->Show(map);
  });
}

void PlayerMapController::OnDisable() { IdleAreaController::OnMapPassed.Unsubscribe(token_); }

}  // namespace hc
