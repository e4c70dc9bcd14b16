#include "combat/BulletBaseController.h"

#include "combat/CombatTemplates.h"

namespace hc {

void BulletBaseController::ShapeChild(GameObject& child, int bulletType) { ShapeBullet(child, bulletType, sprite); }

}  // namespace hc
