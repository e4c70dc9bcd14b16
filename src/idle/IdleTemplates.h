#pragma once
// The idle base's recipes: the whole base ("IdleArea", built inactive), one medal ("IdleMedal"),
// the "Idle" scene (the base alone, entered at once: `--scene Idle`), and the game scene's part that
// keeps the persistent base controller and hooks the entry after a won run.

#include "platform/GameObject.h"

namespace hc {

class Scene;

void BuildIdleArea(GameObject& root);
void BuildIdleMedal(GameObject& root);
// The persistent controller, created once (later scenes find it).
class IdleAreaController;
IdleAreaController& EnsureIdleAreaController(Scene& scene);
void RegisterIdle();

inline constexpr const char* kIdleSceneName = "Idle";

}  // namespace hc
