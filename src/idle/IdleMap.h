#pragma once
// One phase of the idle base, read from data/GameData/IdlePhases/phase_<n>.json: how far its
// buildings can be upgraded, the run level the player must have reached to pass it, the colours of
// the ground and the bridge, and the title given when it is passed. The two numbers are replaced by
// the remote phase lists when the remote store sets them.
//
//   {"mapIndex": 0, "neededUpgradeLevel": 3, "neededGameLevel": 1,
//    "groundColor": [118, 186, 92], "bridgeColor": [150, 108, 70], "promoteString": "Sergeant"}

#include <string>
#include <vector>

#include "platform/Color.h"

namespace hc {

class IdleRemotes;

struct IdleMap {
  int mapIndex = 0;
  int neededUpgradeLevel = 3;
  int neededGameLevel = 5;
  Color groundColor = Color::FromBytes(118, 186, 92);
  Color bridgeColor = Color::FromBytes(150, 108, 70);
  std::string promoteString = "Recruit";

  // Phase values from the remote lists: entry mapIndex, or the last entry of a shorter list.
  void OnIdleRemotesInitilized(const IdleRemotes& remotes);

  // Reads one phase file. A missing or malformed file, or a field of the wrong kind, is logged
  // naming the file and keeps the built-in value; false when the file could not be used at all.
  static bool Load(const std::string& path, int index, IdleMap& out);
  // Every phase file of `folder` (phase_0.json, phase_1.json, ... up to the first missing one),
  // never fewer than `minimum` phases: a missing or broken file gives a built-in phase.
  static std::vector<IdleMap> LoadAll(const std::string& folder, int minimum = 3);
  static IdleMap BuiltIn(int index);
};

}  // namespace hc
