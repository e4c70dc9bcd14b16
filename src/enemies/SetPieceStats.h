#pragma once
// What the run's set pieces did: bridges and their jumpers, trucks and their passengers, vacuum
// machines and the enemies they swallowed. The set pieces count here as they act; the run summary
// reports the counts under "setPieces" (AddSetPieceSummary), so a headless run shows whether each
// set piece of its level did its job. A new game scene starts from zero (Reset).

#include <nlohmann/json.hpp>

namespace hc {

struct SetPieceStats {
  int bridges = 0;               // bridges built
  int bridgeLeaps = 0;           // bridges whose jumpers leapt at the army
  int jumpersPlaced = 0;         // jumpers that took their place on a bridge
  int jumpersLanded = 0;         // jumpers dead on landing (on the road or on a soldier)
  int soldiersHitByJumpers = 0;  // soldiers a jumper landed on
  int trucks = 0;                // trucks built
  int trucksDriven = 0;          // trucks the army set off
  int trucksDestroyed = 0;       // shot to pieces on the way
  int trucksUnloaded = 0;        // stopped and let their passengers off
  int passengersUnloaded = 0;    // passengers that jumped off and ran at the army
  int passengersLost = 0;        // passengers that went down with their truck
  int vacuums = 0;               // vacuum machines built
  int vacuumsStarted = 0;        // switched on by a soldier on their floor button
  int enemiesVacuumed = 0;       // enemies sucked in

  static SetPieceStats& Get();
  static void Reset();
  nlohmann::json ToJson() const;
};

// Adds "setPieces" (SetPieceStats::ToJson) to a run summary.
void AddSetPieceSummary(nlohmann::json& summary);

}  // namespace hc
