#pragma once
// What bullets ask of the enemies: whether an object is a living enemy. The enemies replace the
// default when they start, e.g.
//   CombatLinks::Get().enemyState = [](GameObject& go) {
//     const Enemy* e = go.GetComponent<Enemy>();
//     return !e ? TargetState::NotEnemy : (e->isDie ? TargetState::Dead : TargetState::Alive);
//   };
// The default treats an active object tagged "Enemy" as a living enemy, anything else as none.

#include <functional>

#include "platform/GameObject.h"

namespace hc {

enum class TargetState { NotEnemy, Alive, Dead };

struct CombatLinks {
  std::function<TargetState(GameObject& target)> enemyState;

  static CombatLinks& Get();
  // Back to the defaults (tests, a new engine).
  static void Reset();
};

}  // namespace hc
