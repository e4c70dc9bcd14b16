#pragma once
// The finish area's template and the finish subsystem's registration.
//
//   "LevelItem.FinishArea" (level item 53), built by BuildFinishArea:
//     FinishSystem        tagged "Finish": a trigger across the road from kTriggerStart to the far
//                         end of the plate; FinishSystemController, FinishSystemPositionSetter
//       Plate             the white finish plate and its walkable ground
//       FinishLine        the dark line where the road ends (the area's origin)
//       FinishPlaces      the soldiers' places, rows of kPlaceColumns across the road
//         FinishPlace_0 ...
//       EnemyFinish       tagged "EnemyFinish": the enemies' gathering point, with a small trigger
//
// The area's origin is the road's last anchor and its +Z the road's direction. The crowd touches the
// trigger kTriggerStart units before the road ends, so it never runs off the road's end.

#include "platform/GameObject.h"

namespace hc {

namespace FinishArea {
inline constexpr float kTriggerStart = -4.f;  // local z where the finish begins
inline constexpr float kPlateLength = 16.f;   // local z of the plate's far end
inline constexpr float kWidth = 10.f;
inline constexpr int kPlaceColumns = 5;
inline constexpr int kPlaceRows = 4;
inline constexpr float kPlaceSpacing = 1.2f;
inline constexpr float kFirstRowZ = 2.f;
inline constexpr float kEnemyFinishZ = 12.f;
}  // namespace FinishArea

// Fills a finish area into `root` (used by the template; tests build areas with it directly).
void BuildFinishArea(GameObject& root);

// Registers the finish area's template under the level item table's name. Calling it before or
// after the level's stand-in templates are registered gives the same result: this one wins.
void RegisterFinishTemplates();

}  // namespace hc
