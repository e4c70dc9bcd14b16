/*
 * Picks a tip each time the object is enabled, from the active level plus a stored count of
 * earlier showings. The count is saved in the preferences and is not reset here.
 */
#include "ui/HintController.h"

#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/ui/UIText.h"

namespace hc {

void HintController::OnEnable() {
  // The same level failed again shows the next tip.
  const GameManager* gm = GameManager::Instance.Get();
  // Read before it is raised, so the first showing adds 0.
  const int fails = Engine::Get().prefs().GetInt(PrefConstants::HintCounter, 0);
  Engine::Get().prefs().SetInt(PrefConstants::HintCounter, fails + 1);
  ShowHint((gm ? gm->activeLevel : 0) + fails);
}

void HintController::ShowHint(int index) {
  if (hintTextList.empty()) return HideHint();
  const int n = static_cast<int>(hintTextList.size());
  // The second step keeps a negative index in range: with 5 tips, -1 % 5 is -1, and (-1 + 5) % 5
  // gives 4. Index 7 gives 2.
  shown_ = ((index % n) + n) % n;
  if (UIText* t = hintText.Get()) t->SetText(hintTextList[static_cast<size_t>(shown_)]);
  if (GameObject* p = hintParent.Get(); p && !p->activeSelf()) p->SetActive(true);
}

void HintController::HideHint() {
  if (GameObject* p = hintParent.Get(); p && p->activeSelf()) p->SetActive(false);
}

}  // namespace hc
