#pragma once
// The shop's soldier looks as figure meshes on the stick figure's skeleton: each has its own
// build (slim, broad), headgear and coloured accents; the body takes the troop colour. Look 0 is
// the plain figure of ProceduralMeshes.

#include "app/lib/ProceduralMeshes.h"

namespace hc::app {

GeneratedMesh SoldierLookMesh(int look);
// Registers "StickFigure.Look1" ... with the mesh library (once).
void RegisterSoldierLookMeshes();

}  // namespace hc::app
