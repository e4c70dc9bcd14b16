/*
 * Runs the avatar and keeps its carried stack in step with the stored counters. Awake builds the
 * stack and Start refills it from the preferences; after that items enter through AddToStack and
 * leave through GetFromStack, and both set the stored carried count. Counters that belong to the
 * same move are set before one common Save, which is why the order of calls matters in
 * GiveGenerated, TakeItem and ChopReward. Trigger contacts start the medal piles and the chopping
 * of plots, and a chop locks the joystick until its routine ends.
 */
#include "idle/IdlePlayerController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/PrefConstants.h"
#include "idle/BushAreaController.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleRemotes.h"
#include "idle/IdleStore.h"
#include "idle/JoystickMovement.h"
#include "idle/MedalPile.h"
#include "idle/PlayerAnimationController.h"
#include "idle/SlotCurrency.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace hc {

void IdlePlayerController::Awake() {
  Instance = this;
  const IdleAreaController* area = IdleAreaController::Instance.Get();
  const IdleRemotes* remotes = area ? area->idleRemotes.Get() : nullptr;
  // The remote limit has to be in place before the stack is built, because the constructor below
  // is given the limit as a value. Without an area or remotes the authored limit and a pace of 0.2
  // are used.
  if (remotes) idleGameData.OnIdleRemotesInitilized(*remotes);
  stack_ = std::make_unique<StackController>(idleGameData.stackUpLimit, idleGameData.currencyAmount,
                                             remotes ? remotes->currencyCollectPace : 0.2f);
}

void IdlePlayerController::Start() {
  // Restore what the avatar carried when the base was last left. More than the stack holds goes
  // back onto the medal pile rather than being thrown away.
  Preferences& prefs = Engine::Get().prefs();
  int left = IdleStore::ReadInt(prefs, PrefConstants::PlayerLeftMedalAmount, 0, INT_MAX / 2, 0);
  if (left > stack_->stackUpLimit) {
    // With a limit of 30 and 42 stored, 12 go to the pile and 30 are spawned below. The surplus is
    // worked out before left is cut down.
    const int extra = left - stack_->stackUpLimit;
    Log::Warning("Stored \"" + PrefConstants::PlayerLeftMedalAmount + "\" " + std::to_string(left) +
                 " is more than the avatar carries (" + std::to_string(stack_->stackUpLimit) + "); " +
                 std::to_string(extra) + " medals go back on the pile");
    prefs.SetInt(PrefConstants::MedalLeftOnBulks,
                 IdleStore::ReadInt(prefs, PrefConstants::MedalLeftOnBulks, 0, INT_MAX / 2, 0) + extra);
    left = stack_->stackUpLimit;
  }
  for (int i = 0; i < left; ++i)
    if (SlotCurrency* medal = SpawnMedal(transform().position()))
      stack_->AddToStack(*medal, currencyContainer->transform(), true);
  // Taken from the stack rather than from left, so a medal that could not be spawned or stacked is
  // not counted as carried.
  SetLeftMedalAmount(stack_->itemAmount);
  // Medals left lying on the ground lie by the pile again.
  const int loose = IdleStore::ReadInt(prefs, PrefConstants::IdleLooseMedals, 0, 1000, 0);
  // Stored back so that the count agrees with the number laid out below, even where the read had
  // to correct it.
  prefs.SetInt(PrefConstants::IdleLooseMedals, loose);
  for (int i = 0; i < loose; ++i) {
    // A widening spiral in the parent's space: each medal lies 0.9 radians further round and 0.3
    // further out. Medal 0 lies at (8, 0.5, 10), and medal 10 is 11 units from the centre.
    const Vec3 around(std::cos(i * 0.9f) * (8.f + i * 0.3f), 0.5f, 10.f + std::sin(i * 0.9f) * (8.f + i * 0.3f));
    if (SlotCurrency* medal = SpawnMedal(transform().parent() ? transform().parent()->TransformPoint(around) : around))
      medal->storedLoose = true;
  }
  prefs.Save();
  if (PlayerAnimationController* a = animationController.Get()) a->SetCarrying(!stack_->IsEmpty());
  // Raised once after the refill, so listeners get the starting amount without waiting for a
  // pick-up.
  StackController::OnStackAmountChange.Raise(stack_->itemAmount);
}

void IdlePlayerController::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

SlotCurrency* IdlePlayerController::SpawnMedal(const Vec3& at) {
  Transform* parent = transform().parent();
  GameObject* go = gameObject().scene().Instantiate(kMedalTemplate, at, Quat(1, 0, 0, 0), parent);
  // Null when the template cannot be instantiated; an object without a SlotCurrency gives null as
  // well, so callers test the result.
  if (!go) return nullptr;
  auto* medal = go->GetComponent<SlotCurrency>();
  if (medal && medal->col) medal->col->SetEnabled(true);
  return medal;
}

void IdlePlayerController::SetLeftMedalAmount(int amount) {
  Engine::Get().prefs().SetInt(PrefConstants::PlayerLeftMedalAmount, amount);
}

bool IdlePlayerController::AddToStack(SlotCurrency& item, bool isGenerated) {
  if (!currencyContainer) return false;
  // A refusal leaves before any counter is touched, so the caller still decides what is stored
  // about the item.
  if (!stack_->AddToStack(item, currencyContainer->transform(), isGenerated)) return false;
  if (PlayerAnimationController* a = animationController.Get()) a->SetCarrying(true);
  SetLeftMedalAmount(stack_->itemAmount);
  Preferences& prefs = Engine::Get().prefs();
  // A medal that was counted as lying on the ground leaves that count in the same save that raises
  // the carried one, so it is not restored twice on the next visit.
  if (item.storedLoose) {
    item.storedLoose = false;
    prefs.SetInt(PrefConstants::IdleLooseMedals,
                 std::max(0, IdleStore::ReadInt(prefs, PrefConstants::IdleLooseMedals, 0, INT_MAX / 2, 0) - 1));
  }
  prefs.Save();
  return true;
}

SlotCurrency* IdlePlayerController::GetFromStack(int currencyType, const Vec3& endValue) {
  SlotCurrency* item = stack_->GetFromStack(currencyType, endValue);
  if (!item) return nullptr;
  SetLeftMedalAmount(stack_->itemAmount);  // saved by the caller together with what it took
  if (stack_->IsEmpty())
    if (PlayerAnimationController* a = animationController.Get()) a->SetCarrying(false);
  return item;
}

bool IdlePlayerController::GiveGenerated(int kind) {
  SlotCurrency* item = SpawnMedal(transform().position());
  if (!item) return false;
  item->currencyType = kind;
  // The item goes straight to the stack, so its pick-up trigger must not offer it as a loose one
  // too.
  if (item->col) item->col->SetEnabled(false);
  // Read before the attempt, because afterwards it tells two refusals apart: a full stack, or one
  // that refused for another reason and left the item to be disposed of here.
  const bool full = IsFull();
  // Counted in the same commit as the larger stack, so every item the base holds is accounted for.
  Preferences& prefs = Engine::Get().prefs();
  const int given = IdleStore::ReadInt(prefs, PrefConstants::IdleItemsGenerated, 0, INT_MAX / 2, 0);
  // Raised first because AddToStack does the saving. If it refuses, nothing has been saved by it
  // and the old number is put back.
  prefs.SetInt(PrefConstants::IdleItemsGenerated, given + 1);
  if (!AddToStack(*item, true)) {
    prefs.SetInt(PrefConstants::IdleItemsGenerated, given);
    if (!full) item->OnCompleteMoveToSlot();  // a full stack has disposed of it already
    return false;
  }
  return true;
}

bool IdlePlayerController::TakeItem(int kind) {
  if (!GetFromStack(kind, transform().position() + transform().forward() * 4.f)) return false;
  Preferences& prefs = Engine::Get().prefs();
  // GetFromStack has set the lower carried count without saving, and the Save below commits both
  // figures. With 7 carried and 3 banked, 6 and 4 are stored together.
  prefs.SetInt(PrefConstants::IdleItemsBanked,
               IdleStore::ReadInt(prefs, PrefConstants::IdleItemsBanked, 0, INT_MAX / 2, 0) + 1);
  prefs.Save();
  return true;
}

void IdlePlayerController::OnTriggerEnter(Collider& other) {
  GameObject& go = other.gameObject();
  // One plot at a time: while a chop runs, touching another trigger starts nothing.
  if (!go.CompareTag(BushAreaController::kTriggerTag) || chopping) return;
  Transform* parent = go.transform().parent();
  BushAreaController* area = parent ? parent->gameObject().GetComponent<BushAreaController>() : nullptr;
  if (area) ClearBushArea(*area, go);
}

void IdlePlayerController::OnTriggerStay(Collider& other) {
  GameObject& go = other.gameObject();
  if (!go.CompareTag(MedalPile::kTag)) return;
  const double now = Engine::Get().time().time();
  // Contact repeats this call, so the timer spaces the gifts: at 0.1 a pile is asked at most ten
  // times a second. The wait is shared by all piles.
  if (now < waitTime) return;
  waitTime = now + timer;
  Transform* parent = go.transform().parent();
  MedalPile* pile = go.GetComponent<MedalPile>();
  // The tagged trigger may carry the pile itself or be a child of it.
  if (!pile && parent) pile = parent->gameObject().GetComponent<MedalPile>();
  if (pile) pile->GiveTo(*this);
}

void IdlePlayerController::ClearBushArea(BushAreaController& bushArea, GameObject& trigger) {
  // Set before the routine starts, so that a further contact cannot begin a second chop.
  chopping = true;
  // A chop that a crash cuts short is finished on the next entry (IdleAreaController).
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::IdleChopping, bushArea.actualBuildingID);
  // Reset in the same save as the plot's id, so rewards counted for an earlier plot are not taken
  // for this one's.
  prefs.SetInt(PrefConstants::IdleChopRewards, 0);
  prefs.Save();
  if (JoystickMovement* j = joystick.Get()) j->SetJoystickMovement(false);
  StartRoutine(Chop(Ref<BushAreaController>(&bushArea), trigger.transform().position()));
}

void IdlePlayerController::SetBarFill(float v) {
  progressFill = std::clamp(v, 0.f, 1.f);
  if (GameObject* f = progressBarFill.Get()) {
    // Kept above zero, as a scale of 0 would flatten the transform.
    f->transform().SetLocalScale(Vec3(std::max(0.001f, progressFill), 1.f, 1.f));
    // Scaling works about the centre, so the shift holds the left end still. For a bar one unit
    // wide, fill 0.5 is centred at -0.25 and reaches from -0.5 to 0.
    f->transform().SetLocalPosition(Vec3(-0.5f + progressFill * 0.5f, 0.f, 0.f));
  }
}

Routine IdlePlayerController::Chop(Ref<BushAreaController> area, Vec3 triggerPos) {
  const Vec3 p = transform().position();
  // Looks at the trigger at the avatar's own height, so it turns without tilting.
  transform().LookAt(Vec3(triggerPos.x, p.y, triggerPos.z));
  if (GameObject* bar = progressBar.Get()) {
    // Comes after LookAt, since a bar that hangs on the avatar turns with it.
    bar->transform().SetRotation(Quat(1, 0, 0, 0));
    bar->SetActive(true);
  }
  SetBarFill(1.f);
  Ref<IdlePlayerController> self(this);
  Tween::Float([self] { return self ? self->progressFill : 0.f; },
               [self](float v) {
                 if (auto* s = self.Get()) s->SetBarFill(v);
               },
               0.f, 4.3f, this)
      .SetDelay(1.f);
  // Runs beside this routine and gives its medals at about 1, 1.75, 2.5, 3.25 and 4 seconds,
  // before the plot changes at 4.4. Changing either wait means checking the other.
  StartRoutine(ChopReward());
  if (BushAreaController* a = area.Get()) a->StartRoutine(a->ShakeAllBushes());
  if (GameObject* ax = axe.Get()) {
    // The authored size is read before shrinking, because it is what the tween grows back to.
    const Vec3 rest = ax->transform().localScale();
    ax->transform().SetLocalScale(rest * 0.1f);
    ax->SetActive(true);
    Tween::Scale(ax->transform(), rest, 0.15f).SetEase(Ease::Linear);
  }
  if (PlayerAnimationController* a = animationController.Get()) {
    a->SetSpeed(1.5f);
    a->PlayAxing();
  }
  co_await Wait(4.4f);
  if (GameObject* bar = progressBar.Get()) bar->SetActive(false);
  if (PlayerAnimationController* a = animationController.Get()) {
    a->StopAxing();
    a->SetSpeed(1.f);
  }
  if (GameObject* ax = axe.Get()) ax->SetActive(false);
  // The plot and the other objects are fetched again after the wait, as they may be gone by then.
  if (BushAreaController* a = area.Get()) a->TransformToActualBuilding();
  co_await Wait(0.9f);
  // Cleared about 5.3 seconds after the start, and just before the joystick works again, so the
  // next plot can be chopped as soon as the avatar moves.
  chopping = false;
  if (JoystickMovement* j = joystick.Get()) j->SetJoystickMovement(true);
}

Routine IdlePlayerController::ChopReward() {
  co_await Wait(1.f);
  for (int i = 0; i < kChopReward; ++i) {
    Preferences& prefs = Engine::Get().prefs();
    // AddToStack saves when it takes the medal and the branch below saves when it does not, so the
    // reward count is written together with the medal's place in both cases.
    prefs.SetInt(PrefConstants::IdleChopRewards, i + 1);  // saved with where the medal went
    if (SlotCurrency* medal = SpawnMedal(transform().position() + Vec3(0.f, -3.f, 0.f))) {
      // The stack's pace is shorter than the reward's, so only a full stack leaves one lying.
      if (!AddToStack(*medal, false)) {
        // Spreads the five rewards by index, with x offsets of -5, -2.5, 0, 2.5 and 5, so medals
        // left lying do not cover each other.
        medal->transform().Translate(Vec3(2.5f * (i - 2), 0.f, -4.f));
        // The mark makes AddToStack lower the loose count again when this medal is picked up
        // later.
        medal->storedLoose = true;
        prefs.SetInt(PrefConstants::IdleLooseMedals,
                     IdleStore::ReadInt(prefs, PrefConstants::IdleLooseMedals, 0, INT_MAX / 2, 0) + 1);
        prefs.Save();
      }
    }
    if (i < kChopReward - 1) co_await Wait(0.75f);
  }
}

}  // namespace hc
