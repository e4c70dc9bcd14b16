#include "combat/BulletExplosionBaseController.h"

#include "combat/CombatTemplates.h"

namespace hc {

void BulletExplosionBaseController::ShapeChild(GameObject& child, int bulletType) { ShapeExplosion(child, bulletType); }

}  // namespace hc
