#pragma once
// The avatar's carrying figures: how many items it carries at most (the remote stack limit replaces
// the authored value) and how many currency kinds exist.

namespace hc {

class IdleRemotes;

struct IdleGameData {
  int stackUpLimit = 30;
  int currencyAmount = 2;  // 0: medals, 1: tags
  // Medals given once, on the first visit, so a new player has something to carry to the barrack.
  int starterMedals = 60;

  void OnIdleRemotesInitilized(const IdleRemotes& remotes);
};

}  // namespace hc
