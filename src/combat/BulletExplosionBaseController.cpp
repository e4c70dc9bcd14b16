/*
 * Shaping fails, and activation returns null, when the object lacks a ParticleEffect.
 */
#include "combat/BulletExplosionBaseController.h"

#include "combat/CombatTemplates.h"

namespace hc {

bool BulletExplosionBaseController::Shape(GameObject& go, int bulletType) { return ShapeExplosion(go, bulletType); }

}  // namespace hc
