/*
 * Gives the game's layers their names and switches off the layer pairs that need no contact.
 */
#include "core/GameLayers.h"

#include "core/StringConstants.h"
#include "platform/Layers.h"
#include "platform/Physics.h"

namespace hc::GameLayers {

void NameLayers() {
  Layers::SetName(kCharacter, StringConstants::Character);
  Layers::SetName(kEnemy, StringConstants::Enemy);
  Layers::SetName(kBullet, StringConstants::Bullet);
  Layers::SetName(kSight, "Sight");
}

void ApplyCollisionMatrix() {
  Physics::SetLayerCollision(kCharacter, kCharacter, false);
  Physics::SetLayerCollision(kBullet, kBullet, false);
  Physics::SetLayerCollision(kCharacter, kBullet, false);
  Physics::SetLayerCollision(kEnemy, kEnemy, false);
  // Switches sight off against each layer but enemies, itself included. The sight and enemy pair
  // is not set here, so it keeps the setting it had.
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (layer != kEnemy) Physics::SetLayerCollision(kSight, layer, false);
}

}  // namespace hc::GameLayers
