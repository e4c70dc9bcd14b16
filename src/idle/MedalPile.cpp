/*
 * Keeps the number of medals in the preferences and shows as many objects as that number allows.
 * GiveTo moves one medal to the avatar and undoes its steps if the stack refuses it.
 */
#include "idle/MedalPile.h"

#include <algorithm>
#include <climits>

#include "core/PrefConstants.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdleStore.h"
#include "idle/SlotCurrency.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace hc {

int MedalPile::Count() const {
  return IdleStore::ReadInt(Engine::Get().prefs(), PrefConstants::MedalLeftOnBulks, 0, INT_MAX / 2, 0);
}

void MedalPile::Add(int amount) {
  Engine::Get().prefs().SetInt(PrefConstants::MedalLeftOnBulks, std::max(0, Count() + amount));
  Redraw();
}

// With 10 stored and 4 held back, 6 are shown; holding back more than there are gives 0.
int MedalPile::ShownCount() const { return std::max(0, Count() - std::max(heldBack, 0)); }

bool MedalPile::GiveTo(IdlePlayerController& player) {
  const int count = Count();
  if (count <= 0) return false;
  // Counts at least one, so the index below stays valid even when every medal is held back;
  // held-back medals can still be given.
  const size_t visible = std::min<size_t>(shown.size(), static_cast<size_t>(std::max(ShownCount(), 1)));
  const Vec3 top =
      shown.empty() || !shown[visible - 1] ? transform().position() : shown[visible - 1]->transform().position();
  SlotCurrency* medal = player.SpawnMedal(top);
  if (!medal) return false;
  Preferences& prefs = Engine::Get().prefs();
  // Lowered before AddToStack so that a save made there includes both sides; a refusal puts the
  // old count back.
  prefs.SetInt(PrefConstants::MedalLeftOnBulks, count - 1);  // saved with the avatar's stack
  if (!player.AddToStack(*medal, false)) {
    prefs.SetInt(PrefConstants::MedalLeftOnBulks, count);
    medal->gameObject().scene().Destroy(&medal->gameObject());
    return false;
  }
  Redraw();
  return true;
}

void MedalPile::Redraw() {
  if (!Engine::Exists()) return;
  const int count = ShownCount();
  // Counts beyond the number of objects simply show them all.
  for (size_t i = 0; i < shown.size(); ++i)
    if (GameObject* g = shown[i].Get()) g->SetActive(static_cast<int>(i) < count);
}

}  // namespace hc
