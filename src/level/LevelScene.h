#pragma once
// The level's share of the game scene: the level item templates (LevelTemplates.h) and, in every
// game scene, the level loader with the shipped level records ("GameData/Levels/") and the path
// follower tagged "Follower" that carries the crowd. The app registers it before the other
// subsystems' scene parts, so the loader and the follower exist before the crowd and the interface.

namespace hc {

void RegisterLevelScene();

}  // namespace hc
