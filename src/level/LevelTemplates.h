#pragma once
// Templates of the level items that exist before their subsystems do: the road, the enemy wave
// spawner and the bends (so a level's turns and spawner turns work), the side buildings, the finish
// area and the ground. Each is registered only when no recipe of that name exists, so a subsystem
// that registers its real template first keeps it.

namespace hc {

void RegisterLevelTemplates();

}  // namespace hc
