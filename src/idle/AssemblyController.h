#pragma once
// The base's two assembly areas and the run start they make. The stickman area has one place per
// start-soldier upgrade level ("upgrade0_level"), the first held by the free stickman; the boss
// area one place per three boss upgrade levels ("upgrade2_level"), at most `maxBoss` when laid
// out, with the newest boss's look raised by the upgrades in between. Leaving the base stores the
// run's start: "StickmanStartCount" and "BossStartCount0/1/2" (by look), which the crowd reads.

#include "idle/ControllerAssemblyArea.h"

namespace hc {

class Preferences;

class AssemblyController {
 public:
  ControllerAssemblyArea stickmen;
  ControllerAssemblyArea bosses;
  int maxBoss = 6;

  AssemblyController();
  // Lays out both areas from the stored upgrade levels.
  void LayOut(Preferences& prefs);
  // A start-soldier (false) or boss (true) upgrade was bought in the base; the level is already
  // stored. Returns true when a place was added (the generator then looks for work).
  bool OnAssemblyUpgrade(bool isBoss, Preferences& prefs);
  // The raised army becomes the next run's start.
  void SetCharacterCounts(Preferences& prefs) const;
};

}  // namespace hc
