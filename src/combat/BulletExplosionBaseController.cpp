/*
 * Looks an explosion effect up by child index and switches it on, without hiding one shown before.
 */
#include "combat/BulletExplosionBaseController.h"

namespace hc {

GameObject* BulletExplosionBaseController::GetBulletExplosion(int bulletType) {
  // Rejected before the cast to size_t, which would turn -1 into the largest index.
  if (bulletType < 0) return nullptr;
  Transform* child = transform().GetChild(static_cast<size_t>(bulletType));
  if (!child) return nullptr;
  GameObject& go = child->gameObject();
  go.SetActive(true);
  return &go;
}

}  // namespace hc
