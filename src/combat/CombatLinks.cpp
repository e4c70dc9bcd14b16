/*
 * Keeps one process-wide set of links, built with the defaults on first use; a tagged enemy that
 * is inactive or being destroyed counts as Dead, not as NotEnemy.
 */
#include "combat/CombatLinks.h"

#include "core/StringConstants.h"

namespace hc {
namespace {

CombatLinks MakeDefaults() {
  CombatLinks l;
  l.enemyState = [](GameObject& go) {
    if (!go.CompareTag(StringConstants::Enemy)) return TargetState::NotEnemy;
    return go.activeInHierarchy() && !go.isDestroying() ? TargetState::Alive : TargetState::Dead;
  };
  return l;
}

CombatLinks& Storage() {
  static CombatLinks links = MakeDefaults();
  return links;
}

}  // namespace

CombatLinks& CombatLinks::Get() { return Storage(); }

// Assigns into the same storage, so references from Get() stay valid and see the defaults.
void CombatLinks::Reset() { Storage() = MakeDefaults(); }

}  // namespace hc
