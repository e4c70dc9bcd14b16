#pragma once
// The thirteen weapons' models and the shots they fire, built in code like the soldier looks: a
// few boxes and low cylinders each (every soldier of a crowd of thousands carries one), in one
// strong colour per weapon, far larger than life so they read from the run camera. Grip at the
// origin, muzzle along +Z. Names and the per-weapon table: core/GameMeshes.h, core/WeaponLooks.h.

#include "app/lib/ProceduralMeshes.h"

namespace hc::app {

GeneratedMesh GunModelMesh(int weapon);
GeneratedMesh ShotMesh(int type);

}  // namespace hc::app
