#pragma once
// The shop's soldier looks as figure meshes on the stick figure's skeleton: each has its own
// build (slim, broad), headgear and coloured accents; the body takes the troop colour. Look 0 is
// the plain figure of ProceduralMeshes.

#include "app/lib/ProceduralMeshes.h"

namespace hc::app {

// `detail` below 1 gives a far version with fewer segments (see MeshBuilder::detail).
GeneratedMesh SoldierLookMesh(int look, float detail = 1.f);
// Registers "StickFigure.Look1" ... with the mesh library (once), each with its far version
// ("StickFigure.Look1/Far").
void RegisterSoldierLookMeshes();

}  // namespace hc::app
