#pragma once
// The physics layer enemies sit on ("Enemy"), and the mask a bomb blast looks through ("Character"
// and "Enemy"). The game names its layers at start-up; when nobody has named "Enemy" yet, the
// enemies name the first free layer from 8 on. Soldiers sit on "Character" once it is named, on the
// default layer before that, so the blast mask then includes the default layer.

#include "platform/Layers.h"

namespace hc::EnemyLayers {

int EnemyLayer();
LayerMask BlastMask();

}  // namespace hc::EnemyLayers
