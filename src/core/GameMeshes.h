#pragma once
// Names of the game's own meshes, which the front-ends generate beside the engine's primitives
// (MeshNames in platform/render/MeshRenderer.h; src/app/lib/ProceduralMeshes.cpp builds them all).
// Sizes are for an unscaled object.

#include <string>
#include <string_view>

namespace hc::GameMeshes {

inline constexpr const char* kStickFigure = "StickFigure";  // 2 units tall, feet at the origin, posed by an Animator
// The soldier looks of the shop: look 0 is the plain figure, 1..5 wear their own gear on the same
// skeleton ("StickFigure.Look1" ...).
inline constexpr int kSoldierLookCount = 6;
inline std::string SoldierLook(int look) {
  return look <= 0 ? std::string(kStickFigure) : std::string(kStickFigure) + ".Look" + std::to_string(look);
}
// A figure mesh posed by an Animator (the plain figure, a look, not their far versions).
inline bool IsStickFigure(std::string_view mesh) {
  return mesh.substr(0, 11) == kStickFigure && mesh.find('/') == std::string_view::npos;
}
// The weapons' models in the soldiers' hands, a weapon number follows ("GunModel0" .. "GunModel12"):
// grip at the origin, muzzle along +Z, coloured by the mesh. Their shots ("Shot0" .. "Shot12", one
// per bullet type): nose along +Z; the parts the mesh leaves uncoloured take the material's colour.
inline std::string GunModel(int weapon) { return "GunModel" + std::to_string(weapon); }
inline std::string Shot(int type) { return "Shot" + std::to_string(type); }
inline constexpr const char* kRoad = "Road";            // straight road piece: 1 wide, 1 long on XZ, kerbs at the sides
inline constexpr const char* kGatePanel = "GatePanel";  // gate: two posts and a panel, 1 wide, 1 tall
inline constexpr const char* kHammer = "Hammer";        // head at the top of a 2-unit handle along Y
inline constexpr const char* kSaw = "Saw";              // toothed disc on XY, diameter 1
inline constexpr const char* kSpikes = "Spikes";        // row of cones on a 1 x 1 base
inline constexpr const char* kAircraft = "Aircraft";    // nose along +Z, 2 long
inline constexpr const char* kMissile = "Missile";      // nose along +Z, 1 long
// The five air support aircraft, a model number follows ("AirSupportPlane0" .. "AirSupportPlane4":
// propeller plane, helicopter, jet, bomber, flying wing); nose along +Z, about 3 long. Their bodies
// take the material's colour, details are coloured by the mesh.
inline constexpr const char* kAirSupportPlane = "AirSupportPlane";
inline constexpr const char* kRotor = "Rotor";    // two crossed blades on XY (a propeller), 1 across
inline constexpr const char* kBullet = "Bullet";  // tracer along +Z: head at +0.1, streak back to -0.65
inline constexpr const char* kCoin = "Coin";      // flat disc on XY, diameter 1
inline constexpr const char* kTruck = "Truck";    // nose along +Z, 2 wide, 4 long
// Scenery, coloured by the mesh itself; a style number follows the name ("Building0" .. "Building2",
// "Tree0", "Tree1").
inline constexpr const char* kBuilding = "Building";      // 8 x 8, up to 18 tall, base at the origin, door to -Z
inline constexpr const char* kTree = "Tree";              // about 5 tall, base at the origin
inline constexpr const char* kRock = "Rock";              // about 1.6 across
inline constexpr const char* kFinishLine = "FinishLine";  // 1 x 1 on XZ, black and white checks, 10 by 2

}  // namespace hc::GameMeshes
