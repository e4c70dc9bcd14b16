#pragma once
// The trigger volume of a level system in its record: world position, world rotation, local scale.

#include <string>

#include "level/LevelData.h"
#include "platform/GameObject.h"

namespace hc {

inline void PlaceTransform(Transform& t, const Vec3& worldPos, const Quat& worldRot, const Vec3& localScale) {
  t.SetPosition(worldPos);
  t.SetRotation(worldRot);
  t.SetLocalScale(localScale);
}

inline void PlaceTrigger(Transform& t, const GameSystemData& d) {
  PlaceTransform(t, d.triggerPos, d.triggerRot, d.triggerScale);
}

// One log line for a level system whose template lacks a part: "Level system <object>: <problem>".
void LogSystemProblem(const GameObject& system, const std::string& problem);

}  // namespace hc
