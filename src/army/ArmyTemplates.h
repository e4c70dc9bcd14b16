#pragma once
// The army's template recipes and the crowd's rig.
//
// Templates (registered by RegisterArmyTemplates, names as the level item table uses them):
//   "Soldier"                          one pooled soldier (look 0)
//   "Soldier.Look1" ... "Soldier.Look5"  the same in the shop's other looks
//   "Boss"                             a boss soldier with three armour pieces
//   "LevelItem.ArithmeticGate"         a gate of two bare "Door" panels, named and labelled by its record
//   "LevelItem.HalfMergeGate"          an open merge gate
//   "LevelItem.FullMergeGate"          a merge gate opened by its floor button
//   "LevelItem.CollectableStickman"    a stickman standing on the road
//   "Army.DoorControllerGate"          a hand-built gate whose panels hold their own operation (x2, -5)

#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace hc {

class CharacterParent;

void RegisterArmyTemplates();

// The soldier's one weapon model in the hand takes the look of `weapon`; its muzzle goes where that
// weapon's muzzle is (bullets leave from it).
void ShapeHeldGun(GameObject& model, int weapon);
void PlaceHeldMuzzle(GameObject& muzzle, int weapon);

// The soldier template of each look, by look number.
std::vector<std::string> SoldierLookTemplates();

// Builds the crowd under `follower` (the path follower's object): the crowd with its body and
// trigger, the collector of soldiers (a navigation agent group), the head-count label and the road's
// edge markers at +-edgeX. The soldiers join on the crowd's first frame.
CharacterParent& BuildCrowd(Scene& scene, Transform& follower, float edgeX = 4.5f);

}  // namespace hc
