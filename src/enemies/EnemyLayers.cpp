/*
 * Resolves the enemy layer by name, claiming an unnamed slot if need be, and builds the blast mask
 * from it.
 */
#include "enemies/EnemyLayers.h"

#include "core/StringConstants.h"

namespace hc::EnemyLayers {

int EnemyLayer() {
  int layer = Layers::NameToLayer(StringConstants::Enemy);
  if (layer >= 0) return layer;
  for (int i = 8; i < kLayerCount; ++i)
    if (Layers::Name(i).empty()) {
      Layers::SetName(i, StringConstants::Enemy);
      return i;
    }
  // With no free slot from 8 up, enemies share layer 0.
  return 0;
}

LayerMask BlastMask() {
  LayerMask mask = LayerMask::Of(EnemyLayer());
  const int character = Layers::NameToLayer(StringConstants::Character);
  mask |= character >= 0 ? LayerMask::Of(character) : LayerMask::Of(0);
  return mask;
}

}  // namespace hc::EnemyLayers
