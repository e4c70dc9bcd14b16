/*
 * Passes shaping on with this component's sprite setting, which selects quad or mesh.
 */
#include "combat/BulletBaseController.h"

#include "combat/CombatTemplates.h"

namespace hc {

bool BulletBaseController::Shape(GameObject& go, int bulletType) { return ShapeBullet(go, bulletType, sprite); }

}  // namespace hc
