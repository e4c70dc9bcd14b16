/*
 * Keeps one set of counters for the whole process and turns it into JSON for the run summary.
 */
#include "enemies/SetPieceStats.h"

namespace hc {

SetPieceStats& SetPieceStats::Get() {
  static SetPieceStats stats;
  return stats;
}

// Copies fresh zeros over the shared object rather than replacing it, so a reference taken from
// Get() earlier stays valid and reads the new counts.
void SetPieceStats::Reset() { Get() = SetPieceStats(); }

nlohmann::json SetPieceStats::ToJson() const {
  return {
      {"bridges", bridges},
      {"bridgeLeaps", bridgeLeaps},
      {"jumpersPlaced", jumpersPlaced},
      {"jumpersLanded", jumpersLanded},
      {"soldiersHitByJumpers", soldiersHitByJumpers},
      {"trucks", trucks},
      {"trucksDriven", trucksDriven},
      {"trucksDestroyed", trucksDestroyed},
      {"trucksUnloaded", trucksUnloaded},
      {"passengersUnloaded", passengersUnloaded},
      {"passengersLost", passengersLost},
      {"vacuums", vacuums},
      {"vacuumsStarted", vacuumsStarted},
      {"enemiesVacuumed", enemiesVacuumed},
  };
}

void AddSetPieceSummary(nlohmann::json& summary) { summary["setPieces"] = SetPieceStats::Get().ToJson(); }

}  // namespace hc
