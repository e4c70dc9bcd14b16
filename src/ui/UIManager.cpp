/*
 * Runs the game scene's interface from the start screen through the run to the result panels, the
 * reward claim and the way onwards. Refresh polls the session each frame and switches screens,
 * while LevelEnd or LevelFail fixes the reward in _finishEarnValue and starts a timed routine.
 * That routine leads, directly or through the gun upgrade pop-up and GunLoader, to
 * DynamicBarStartAction, which offers the plain and the multiplied claim. The flags levelEnded_,
 * claimed_ and reloading_ let each of these steps happen once, and advertisement callbacks check
 * them again because they arrive later. Balances and settings live in the preferences.
 */
#include "ui/UIManager.h"

#include <cmath>

#include "airsupport/AirSupportButtonController.h"
#include "army/CharacterParent.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/LevelController.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "core/SFXMenager.h"
#include "core/TextParse.h"
#include "core/WeaponLooks.h"
#include "enemies/EnemyLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/QualitySettings.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "services/RateUs.h"
#include "ui/DynamicBarNeedle.h"
#include "ui/UpgradeController.h"

namespace hc {
namespace {

Preferences& Prefs() { return Engine::Get().prefs(); }

// Tests the object's own active flag, so a panel counts as up even when a parent or the canvas is
// off.
bool Up(const Ref<GameObject>& go) { return go && go->activeSelf(); }

void SetText(const Ref<UIText>& t, const std::string& s) {
  if (UIText* text = t.Get()) text->SetText(s);
}

// Grows a panel from `from` to full size with the out-back ease, after `delay` (real time, so a
// paused game still shows its panels).
void Grow(GameObject& go, float from, float duration, float delay = 0.f) {
  // An earlier tween on the same transform would fight this one over the scale. The start scale is
  // set before activation, so the panel does not flash at full size.
  Tween::Kill(go.transform());
  go.transform().SetLocalScale(Vec3(from, from, 1.f));
  go.SetActive(true);
  Tween::Scale(go.transform(), Vec3(1.f), duration).SetEase(Ease::OutBack).SetDelay(delay).SetUpdate(true);
}

void Punch(const Ref<UIButton>& b, float amount, float duration, int vibrato = 1) {
  if (UIButton* button = b.Get()) {
    Transform& t = button->transform();
    // Killing a tween can leave the button part-way scaled, so the scale goes back to 1 first;
    // repeated presses would otherwise add up. This also ends a grow-in that is still running.
    Tween::Kill(t);
    t.SetLocalScale(Vec3(1.f));
    Tween::PunchScale(t, Vec3(amount, amount, 0.f), duration, vibrato, 1.f).SetUpdate(true);
  }
}

void Usable(const Ref<UIButton>& b, bool on) {
  if (UIButton* button = b.Get()) button->interactable = on;
}

const RemoteConfigManager& Remote() { return RemoteConfigManager::Current(); }

}  // namespace

// ---- Pure rules --------------------------------------------------------------------------------

float UIManager::MultiplierForAngle(float a) {
  a = std::fmod(a, 360.f);
  // std::fmod keeps the sign of its input, so -10 stays -10 and becomes 350 here, which falls in
  // the 2.5 zone.
  if (a < 0.f) a += 360.f;
  if (a > 180.f && a <= 328.f) return 1.5f;
  if (a > 180.f && a <= 340.5f) return 2.f;
  if (a > 180.f && a <= 353.f) return 2.5f;
  // Angles above 350 and up to 353 were already taken by the line before, so the upper part of
  // this zone really begins past 353.
  if (a <= 7.f || a > 350.f) return 3.f;
  if (a < 180.f && a <= 19.5f) return 2.5f;
  if (a < 180.f && a <= 32.f) return 2.f;
  return 1.5f;
}

int UIManager::MultipliedReward(float multiplier, int reward) {
  // With the default rounding mode 1.5 times 15, or 22.5, pays 22, while 1.5 times 17, or 25.5,
  // pays 26. The label and the payment both use this function, so they agree.
  return static_cast<int>(std::nearbyint(static_cast<double>(multiplier) * reward));  // ties to even
}

std::string UIManager::MultiplierLabel(float multiplier) {
  // Works in whole tenths to avoid float digits in the text: 2.5 becomes 25 and reads "x2.5", 3
  // becomes 30 and reads "x3".
  const int tenths = static_cast<int>(std::lround(multiplier * 10.f));
  return "x" + std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

int UIManager::LevelReward(bool success, int activeLevel) {
  const RemoteConfigManager& remote = Remote();
  const int earn = success ? remote.successEarnValue : remote.failEarnValue;
  // The stored upgrade value is added once and only the earn value grows with the level. With 4
  // stored, an earn value of 50 and activeLevel 2 the reward is 4 + 50 * 3 = 154.
  return Prefs().GetInt(PrefConstants::UpgradeLevel(1), 0) + earn * (activeLevel + 1);
}

// ---- Life cycle --------------------------------------------------------------------------------

void UIManager::Awake() {
  Instance = this;
  if (IdleActive()) {
    ShowIfAlive(moneyCurrencyUI, false);
    ShowIfAlive(tagCurrencyUI, true);
    ShowIfAlive(upgradeContainer, false);
    ShowIfAlive(shopButton, false);
    // GunLoader reads only progressionItems, so swapping the list here makes it fill the idle
    // variant's widgets without a test of its own.
    progressionItems = progressionItemsIdle;
  }
}

void UIManager::OnDestroy() {
  // Clears the shared reference only while it still points here, so a manager that registered
  // itself in the meantime is kept.
  if (Instance.Get() == this) Instance.Reset();
}

void UIManager::OnEnable() {
  if (UIDragSurface* surface = touchPanel.Get())
    downToken_ = surface->onPointerDown.Subscribe([this](const PointerEvent&) { TapToStart(); });
}

void UIManager::OnDisable() {
  // Pairs with OnEnable; a subscription left behind would call into this object after it is
  // disabled, and enabling it again would add a second one.
  if (UIDragSurface* surface = touchPanel.Get()) surface->onPointerDown.Unsubscribe(downToken_);
}

void UIManager::Start() {
  Preferences& prefs = Prefs();
  // A missing entry counts as 1, so sound and vibration are on until the player switches them off.
  const bool sound = prefs.GetInt(PrefConstants::Sound, 1) == 1;
  const bool vibration = prefs.GetInt(PrefConstants::Vibration, 1) == 1;
  ShowIfAlive(buttonSoundOn, sound);
  ShowIfAlive(buttonSoundOff, !sound);
  ShowIfAlive(buttonVibrationOn, vibration);
  ShowIfAlive(buttonVibrationOff, !vibration);
  // The session hides its level banner two seconds into the run.
  if (GameManager* gm = GameManager::Instance.Get(); gm && !gm->levelTextParent) gm->levelTextParent = levelBanner;
  // The shop button opens the shop once there is one.
  if (!gameObject().scene().FindObjectOfType<IShopPanel>(true)) ShowIfAlive(shopButton, false);
  if (GameObject* hint = tapHint.Get())
    Tween::Scale(hint->transform(), Vec3(1.08f, 1.08f, 1.f), 0.6f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
  // Shown directly, without counting up; it also sets shownMoney_, the number from which the next
  // count starts.
  ShowMoney(prefs.GetInt(PrefConstants::GoldCounter, 0));
  Refresh();
}

void UIManager::Update() {
  Refresh();
  // An advertisement button with no advertisement to show is greyed, not dead.
  const bool adReady = ControllerAds::IsRewardedVideoAvailable();
  // A press stops the bar, and this line then leaves the button alone. Without the two conditions
  // the next frame would enable it again while its advertisement is being requested.
  if (barRunning_ && !claimed_) Usable(buttonDynamicClaim, adReady);
  if (Up(panelSpecialOffer) && !offerRequested_) Usable(buttonSpecialOffer, adReady);
  if (barRunning_) {
    if (const GameObject* needle = dynamicBarIndicators.Get()) {
      // Read anew each frame while the needle swings. DynamicClaimButton takes this stored value,
      // so the player gets the multiplier last written on the flag.
      _collectedGetMultiplier = MultiplierForAngle(needle->transform().localEulerAngles().z);
      SetText(claimButtonFlagText, MultiplierLabel(_collectedGetMultiplier));
      SetText(claimButtonText, std::to_string(MultipliedReward(_collectedGetMultiplier, _finishEarnValue)));
    }
  }
}

// Brings the canvas, the level label and the head-count in line with the session. Start, Update
// and SetUICanvas call it, so it must be cheap to repeat: texts are rewritten only when their
// number changes.
void UIManager::Refresh() {
  GameManager* gm = GameManager::Instance.Get();
  // A player who left the game in the idle base goes on there: the run's screens stay away.
  if (UICanvas* canvas = uiCanvas.Get()) {
    const GameObject* idle = gm ? gm->idleAreaPrefab.Get() : nullptr;
    // Two independent reasons keep the canvas off: the idle base being active in the scene, and
    // hidden_ from SetUICanvas. Both must be gone before it shows.
    const bool show = !(idle && idle->activeInHierarchy()) && !hidden_;
    if (canvas->enabled() != show) canvas->SetEnabled(show);
  }
  if (gm && gm->activeLevel != shownLevel_) {
    shownLevel_ = gm->activeLevel;
    // activeLevel counts from zero and the label from one, so activeLevel 2 reads "LEVEL 3".
    SetText(levelText, "LEVEL " + std::to_string(shownLevel_ + 1));
  }
  if (const CharacterParent* crowd = CharacterParent::instance.Get(); crowd && crowd->characterCount != shownCount_) {
    shownCount_ = crowd->characterCount;
    SetText(headCountText, std::to_string(shownCount_));
  }
  // Started by someone else (the editor's try-out): the start screen goes all the same.
  if (gm && gm->isPlaying && Up(panelMain)) LevelStart();
}

bool UIManager::IdleActive() const { return Remote().isIdleLevelEndActive; }

int UIManager::EventLevel() const {
  const GameManager* gm = GameManager::Instance.Get();
  // Events count levels from one; without a session manager the level is reported as 1.
  return gm ? gm->activeLevel + 1 : 1;
}

void UIManager::Haptic(VibrateTypes type) {
  // The setting is read at each call, so a change in the settings panel takes effect at once.
  if (Prefs().GetInt(PrefConstants::Vibration, 1) == 1) SessionSignals::OnVibrate.Raise(type);
}

// ---- Money ---------------------------------------------------------------------------------------

void UIManager::ShowMoney(int value) {
  // Follows the number on screen, not the stored balance, so a count that is cut short can go on
  // from the visible value.
  shownMoney_ = value;
  SetText(gameScoreText, std::to_string(value));
}

Routine UIManager::CountUp(int from, int to, float seconds) {
  float t = 0.f;
  while (t < seconds) {
    const float k = t / seconds;
    // Eases out: fast at first, slow at the end. From 100 to 200, half the time gives 1 - 0.5 *
    // 0.5 = 0.75 and shows 175.
    const float eased = 1.f - (1.f - k) * (1.f - k);
    ShowMoney(from + static_cast<int>(std::lround((to - from) * eased)));
    co_await NextFrame();
    // Unscaled time keeps the count moving while the game is paused.
    t += Engine::Get().time().unscaledDeltaTime();
  }
  // The loop ends just short of the target or is skipped when seconds is zero, so the exact value
  // is set here.
  ShowMoney(to);
}

// Changes the stored balance by amount and then updates the label of the current mode. A negative
// amount is a payment: 120 stored and -50 leave 70. Zero stores nothing and only redraws.
void UIManager::UpdateGoldText(bool isAnim, int amount, bool sendTransactionEvent, const std::string& source,
                               int level) {
  Preferences& prefs = Prefs();
  const int balance = prefs.GetInt(PrefConstants::GoldCounter, 0) + amount;
  if (amount != 0) {
    prefs.SetInt(PrefConstants::GoldCounter, balance);
    prefs.Save();  // money the player earned or paid must survive a crash
    if (amount > 0) SFXMenager::Play(SoundCue::Coin);
  }
  if (amount > 0) SFXMenager::Play(SoundCue::Coin);
  // In idle mode the balance goes to the tag label, with no count-up and no transaction event,
  // whatever the flags say.
  if (IdleActive()) {
    SetText(tagCurrencyText, std::to_string(balance));
  } else {
    if (sendTransactionEvent)
      EventManager::Log(
          "currency_transaction", level,
          {{"currency", std::string("money")}, {"amount", amount}, {"balance", balance}, {"source", source}});
    // A count still running would go on writing its own numbers over the new balance, so it stops
    // before either branch shows anything.
    StopRoutine(countUp_);
    if (isAnim && balance != shownMoney_) {
      countUp_ = StartRoutine(CountUp(shownMoney_, balance, kCountUpSeconds));
    } else {
      ShowMoney(balance);
    }
    if (isAnim)
      if (UIText* t = gameScoreText.Get()) {
        // The parent is punched when there is one, so whatever sits beside the number under it
        // moves along.
        Transform& tr = t->transform().parent() ? *t->transform().parent() : t->transform();
        Tween::Kill(tr);
        tr.SetLocalScale(Vec3(1.f));
        Tween::PunchScale(tr, Vec3(0.25f, 0.25f, 0.f), 0.3f, 10, 1.f).SetUpdate(true);
      }
  }
  // Comes last, so that code reading GoldCounter from there finds the new balance already stored.
  if (UpgradeController* up = UpgradeController::Instance.Get()) up->SetActiveUpgrades(0, false);
}

// ---- Run ---------------------------------------------------------------------------------------

void UIManager::TapToStart() {
  GameManager* gm = GameManager::Instance.Get();
  // Only from the start screen: before the session's first frame the level is not built yet.
  if (!gm || gm->isPlaying || gm->AppClosedLocation != AppClosedLocation::tap_to_start) return;
  // The touch panel can still report presses behind the settings or after the end of a run, and
  // those must not start one.
  if (!Up(panelMain) || settingsOpen_ || levelEnded_) return;
  gm->StartGame();
}

void UIManager::LevelStart() {
  ShowIfAlive(panelMain, false);
  ShowIfAlive(tapHint, false);
  ShowIfAlive(panelGame, true);
  if (GameObject* game = panelGame.Get())
    if (auto* air = gameObject().scene().FindObjectOfType<AirSupportButtonController>(true))
      air->SetInGame(&game->transform());
}

void UIManager::LevelEnd() {
  // LevelEnd and LevelFail share this flag, so the first result stands and a later call of either
  // changes nothing.
  if (levelEnded_) return;
  levelEnded_ = true;
  ShowIfAlive(confettiObject, true);
  const GameManager* gm = GameManager::Instance.Get();
  const int activeLevel = gm ? gm->activeLevel : 0;
  // Fixed now, because the claims, the labels and the advertisement callback all work from this
  // one number later. Idle mode takes it from the session's tag currency, the normal mode from
  // LevelReward.
  _finishEarnValue =
      IdleActive() && gm ? GameManager::Instance->GetTagCurrency(activeLevel + 1) : LevelReward(true, activeLevel);
  SetText(levelEarnButtonText, std::to_string(_finishEarnValue));
  const LevelController* lc = LevelController::instance.Get();
  const int arrived = lc ? lc->transitionCharCount : 0;
  SetText(successTitle, "LEVEL " + std::to_string(activeLevel + 1) + " COMPLETE");
  SetText(successDetail, std::to_string(arrived) + (arrived == 1 ? " soldier made it" : " soldiers made it"));
  levelEndCor_ = StartRoutine(LevelEndRoutine(true));
}

void UIManager::LevelFail() {
  if (levelEnded_) return;
  levelEnded_ = true;
  ShowIfAlive(confettiObjectFail, true);
  const GameManager* gm = GameManager::Instance.Get();
  const int activeLevel = gm ? gm->activeLevel : 0;
  // In idle mode a lost run pays one for each enemy counted by deathEnemyCounter.
  _finishEarnValue = IdleActive() ? EnemyLinks::Get().deathEnemyCounter : LevelReward(false, activeLevel);
  SetText(levelEarnButtonText, std::to_string(_finishEarnValue));
  SetText(failTitle, "LEVEL " + std::to_string(activeLevel + 1) + " FAILED");
  levelEndCor_ = StartRoutine(LevelEndRoutine(false));
}

// Times the end of a run: a wait, the game panel goes, then the result panel appears. With the gun
// upgrade pop-up switched on, the weapon progress and the multiplier bar are held back until
// CloseGunUpgrade starts them; otherwise they start here.
Routine UIManager::LevelEndRoutine(bool isSuccess) {
  co_await Wait(kLevelEndWait);
  ShowIfAlive(panelGame, false);
  SetText(levelEarnButtonText, std::to_string(_finishEarnValue));
  const bool popUp = Remote().gunUpgradeStatus;
  if (popUp) {
    co_await Wait(0.5f);
    if (GameObject* p = panelGunUpgrade.Get()) {
      if (UpgradeController* up = UpgradeController::Instance.Get()) up->SetActiveUpgrades(0, false);
      Grow(*p, 0.f, 0.4f);
    }
  }
  if (isSuccess) {
    ShowIfAlive(IdleActive() ? panelSuccessIdle : panelSuccess, true);
    // A win goes through the weapon progress first, and GunLoader starts the bar itself when done.
    // A loss earns no progress and goes straight to the bar.
    if (!popUp) gunLoader_ = StartRoutine(GunLoader());
  } else {
    ShowIfAlive(panelFail, true);
    if (!popUp) DynamicBarStartAction();
  }
  co_await Wait(1.f);
  GameManager* gm = GameManager::Instance.Get();
  // With interstitialStartLevel 5 the request begins when activeLevel + 1 reaches 4, so from
  // activeLevel 3 on.
  if (gm && gm->activeLevel + 1 >= Remote().interstitialStartLevel - 1) gm->RateThisApp();
}

void UIManager::CloseGunUpgrade() {
  GameObject* p = panelGunUpgrade.Get();
  // A press with no pop-up open must not start the reward steps below.
  if (!p || !p->activeSelf()) return;
  Tween::Kill(p->transform());
  // The tween outlives this call, so its callback holds Refs and checks them again in case the
  // scene has gone by then.
  Ref<UIManager> self(this);
  Ref<GameObject> panel(p);
  Tween::Scale(p->transform(), Vec3(0.f, 0.f, 1.f), 0.4f)
      .SetEase(Ease::InBack)
      .SetUpdate(true)
      .OnComplete([self, panel] {
        ShowIfAlive(panel, false);
        if (UIManager* ui = self.Get(); ui && Up(ui->panelFail)) ui->DynamicBarStartAction();
      });
  // After a win the weapon progress starts while the pop-up is still shrinking, covered by
  // GunLoader's own first wait. After a loss the bar waits for the shrinking to finish, in the
  // callback above.
  if (Up(panelSuccess) || Up(panelSuccessIdle)) gunLoader_ = StartRoutine(GunLoader());
  if (IdleActive() && Up(panelFail)) {
    ShowIfAlive(idleScoreFailBackground, true);
    if (const GameManager* gm = GameManager::Instance.Get())
      SetText(medalScorePanelText, std::to_string(gm->earnedMedal));
    SetText(tagScorePanelText, std::to_string(EnemyLinks::Get().deathEnemyCounter));
  }
  Haptic(VibrateTypes::Medium);
}

// Advances the bar towards the next weapon by one level and unlocks that weapon when the bar is
// full. Every way out calls DynamicBarStartAction, because without it the player would be left
// with no claim button; keep that for any new early return.
Routine UIManager::GunLoader() {
  co_await Wait(0.35f);
  const RemoteConfigManager& remote = Remote();
  const GameManager* gm = GameManager::Instance.Get();
  const int L = gm ? gm->activeLevel : 0;
  if (IdleActive() && Up(panelSuccessIdle)) {
    ShowIfAlive(idleScoreBackground, true);
    SetText(medalScorePanelText, std::to_string(gm ? gm->earnedMedal : 0));
    SetText(tagScorePanelText, std::to_string(std::min(remote.killedEnemyMaxCount, _finishEarnValue)));
  }
  const int R = remote.progressionRate;
  // R divides below, so zero or less must leave here.
  if (R <= 0) {
    Log::Warning("Remote setting \"Progression_Rate\" is " + std::to_string(R) + "; the weapon progress is skipped");
    DynamicBarStartAction();
    co_return;
  }
  // L counts levels from zero and each step lasts R levels. With R = 5 and L = 7 this is step 1,
  // the bar runs from 2/5 to 3/5, and the weapon comes at L = 9.
  const int p = L / R;
  // Past the last authored step there is nothing left to show, so this is a normal end without a
  // warning.
  if (p < 0 || p >= static_cast<int>(progressionItems.size())) {
    DynamicBarStartAction();
    co_return;
  }
  const auto index = TextParse::Int(TextParse::Trim(TextParse::Entry(remote.progressionWeaponOrder, '*', p)));
  const std::vector<std::string> order = TextParse::Split(remote.progressionWeaponOrder, '*');
  // The setting is text from outside: the entry may not be a number, or the list may be shorter
  // than the authored steps.
  if (!index || p >= static_cast<int>(order.size())) {
    Log::Warning("Remote setting \"Progression_Weapon_Order2\" has no weapon for progress step " + std::to_string(p) +
                 "; the weapon progress is skipped");
    DynamicBarStartAction();
    co_return;
  }
  // The first three weapons are had from the start: progress index n earns weapon n + 3.
  const int weapon = *index + 3;
  // An entry of 2 gives weapon 5. A number that names no weapon must stop here, before it reaches
  // the names, icons and preference keys below.
  if (!WeaponLooks::IsWeapon(weapon)) {
    Log::Warning("Remote setting \"Progression_Weapon_Order2\" names progress index " + std::to_string(*index) +
                 " for step " + std::to_string(p) + ", weapon " + std::to_string(weapon) +
                 " does not exist; the weapon progress is skipped");
    DynamicBarStartAction();
    co_return;
  }
  // Kept for GetSpecialOfferCarFromLevelEnd, which adds the same 3 to find the weapon; the two
  // must change together.
  _progressionItemIndex = *index;
  // This reference, also captured by show below, is used across several waits, so progressionItems
  // must not be resized or replaced while the routine runs.
  const ProgressionItem& item = progressionItems[p];
  // The step's frame shows the weapon it earns.
  if (UIImage* pic = item.picture.Get()) pic->icon = WeaponLooks::IconName(weapon);
  SetText(item.descText, std::string("NEW ") + WeaponLooks::NameOf(weapon));
  const float from = static_cast<float>(L % R) / R;
  const float to = static_cast<float>(L % R + 1) / R;
  auto show = [&item](float v) {
    if (UIImage* f = item.fill.Get()) f->SetFillAmount(v);
    // The cast cuts decimals off, so the small addition saves a sum just below a whole percent:
    // 59.99996 still reads "%60".
    SetText(item.percentText, "%" + std::to_string(static_cast<int>(v * 100.f + 1e-4f)));
  };
  show(from);
  if (GameObject* root = item.root.Get()) {
    Tween::Kill(root->transform());
    root->transform().SetLocalScale(Vec3(0.1f, 0.1f, 1.f));
    root->SetActive(true);
    Tween::Scale(root->transform(), Vec3(1.f), 0.35f).SetEase(Ease::Linear).SetUpdate(true);
  }
  co_await Wait(0.35f);
  float value = from;
  while (value < to) {
    // One percent every 0.05 seconds: with R = 5 a level adds 20 percent and takes about a second.
    // The min keeps the last step from passing the target.
    value += 0.01f;
    show(std::min(value, to));
    co_await Wait(0.05f);
  }
  show(to);
  // Levels count from one here: with R = 5 the bar fills at L = 4, 9, 14, and other levels stop at
  // this point.
  if ((L + 1) % R != 0) {
    DynamicBarStartAction();
    co_return;
  }
  // The weapon is earned. One the player already owns keeps its state.
  const std::string key = PrefConstants::WeaponItem(weapon);
  const std::string state = Prefs().GetString(key, "");
  // An obtained or selected weapon must not fall back to merely unlocked. An empty state, a weapon
  // never touched before, is unlocked.
  if (state != PrefConstants::ItemObtained && state != PrefConstants::ItemSelected) {
    Prefs().SetString(key, PrefConstants::ItemUnlocked);
    Prefs().Save();
  }
  if (item.descText) SetText(specialOfferDescText, item.descText->text);
  if (UIImage* img = specialOfferImage.Get()) {
    img->icon = WeaponLooks::IconName(weapon);
    if (item.fill) img->iconColor = item.fill->color;
  }
  // Grow activates the panel at once at scale zero, so Update already looks after the offer's
  // button during the delay.
  if (GameObject* offer = panelSpecialOffer.Get()) Grow(*offer, 0.f, 0.5f, 0.3f);
  // The offer needs 0.3 seconds of delay and 0.5 of growing, so it stands in full before the bar
  // starts.
  co_await Wait(1.f);
  DynamicBarStartAction();
}

// ---- Multiplier bar and claims --------------------------------------------------------------------

void UIManager::DynamicBarStartAction() {
  // Several paths lead here, among them GunLoader and the closing pop-up. A second call must not
  // restart a running bar, nor open one after the reward is taken.
  if (barRunning_ || claimed_) return;
  ShowIfAlive(panelDynamicClaim, true);
  // Holds until Update reads the needle for the first time.
  _collectedGetMultiplier = 3.f;
  barRunning_ = true;
  if (GameObject* needle = dynamicBarIndicators.Get())
    if (auto* swing = needle->GetComponent<DynamicBarNeedle>()) swing->Play();
  if (UIButton* get = buttonLevelEarnGet.Get()) {
    // The plain claim starts at zero scale and grows only after getButtonDelay, so at first the
    // multiplied claim stands alone.
    get->gameObject().transform().SetLocalScale(Vec3(0.f, 0.f, 1.f));
    get->gameObject().SetActive(true);
    Tween::Scale(get->transform(), Vec3(1.f), 0.5f)
        .SetEase(Ease::OutBack)
        .SetDelay(Remote().getButtonDelay)
        .SetUpdate(true);
  }
}

void UIManager::StopBar() {
  // Clearing the flag also stops Update from reading the needle, so the multiplier stays as it was
  // at the press.
  barRunning_ = false;
  if (GameObject* needle = dynamicBarIndicators.Get())
    if (auto* swing = needle->GetComponent<DynamicBarNeedle>()) swing->Stop();
}

void UIManager::GetLevelEndEarn() {
  if (claimed_) return;
  // Set before anything is paid, so a second press does nothing, and an advertisement that
  // finishes later finds the reward taken and pays nothing more.
  claimed_ = true;
  StopBar();
  Haptic(VibrateTypes::Rigid);
  UpdateGoldText(false, _finishEarnValue, true, "claimx1", EventLevel());
  Usable(buttonLevelEarnGet, false);
  Usable(buttonDynamicClaim, false);
  Punch(buttonLevelEarnGet, 0.25f, 0.15f);
  RouteOnwards();
}

void UIManager::DynamicClaimButton() {
  if (claimed_) return;
  // The bar must stand still before the multiplier is read below. It stays stopped if the
  // advertisement fails, so a second press asks for the same multiplier.
  StopBar();
  Usable(buttonDynamicClaim, false);
  Punch(buttonDynamicClaim, 0.25f, 0.15f);
  const float multiplier = _collectedGetMultiplier;
  // The label's small x is replaced for the event name: "x2.5" gives "RW_ClaimX2.5".
  const std::string name = "RW_Claim" + MultiplierLabel(multiplier).replace(0, 1, "X");
  EventManager::Log(name, EventLevel());
  Ref<UIManager> self(this);
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self, multiplier, name](int val) {
    UIManager* ui = self.Get();
    // Checked again on arrival: the scene may have gone, or the plain claim may have been pressed
    // in the meantime.
    if (!ui || ui->claimed_) return;
    // Only the value 1 earns the reward. Any other result brings both claim buttons back to full
    // size and makes them usable, so the player can still choose either.
    if (val != 1) {
      for (const Ref<UIButton>& b : {ui->buttonDynamicClaim, ui->buttonLevelEarnGet})
        if (UIButton* button = b.Get()) {
          Tween::Kill(button->transform());
          Tween::Scale(button->transform(), Vec3(1.f), 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).SetUpdate(true);
          button->interactable = true;
        }
      return;
    }
    ui->claimed_ = true;
    const int total = MultipliedReward(multiplier, ui->_finishEarnValue);
    // Read before the reward is added, so the event and the count-up both have to add total
    // themselves.
    const int balance = Prefs().GetInt(PrefConstants::GoldCounter, 0);
    Usable(ui->buttonDynamicClaim, false);
    Usable(ui->buttonLevelEarnGet, false);
    EventManager::Log(name + "_completed", ui->EventLevel());
    EventManager::Log("currency_transaction", ui->EventLevel(),
                      {{"currency", std::string("money")},
                       {"amount", total},
                       {"balance", balance + total},
                       {"source", std::string("claim_x3_reward")}});
    if (UIText* t = ui->gameScoreText.Get()) {
      Transform& tr = t->transform().parent() ? *t->transform().parent() : t->transform();
      Tween::Kill(tr);
      Tween::PunchScale(tr, Vec3(0.75f, 0.75f, 0.f), 2.f, 1, 1.f).SetUpdate(true);
    }
    ui->StopRoutine(ui->countUp_);
    // This moves the label only. The balance is stored by UpdateGoldText in the call below, two
    // seconds later, when the count arrives at the same number.
    ui->countUp_ = ui->StartRoutine(ui->CountUp(balance, balance + total, 2.f));
    Tween::DelayedCall(
        2.f,
        [self, total] {
          if (UIManager* u = self.Get()) {
            // The transaction event was sent above with its own source, so it is switched off here
            // and not logged twice; the empty source and level 0 are then unused.
            u->UpdateGoldText(true, total, false, "", 0);
            u->RouteOnwards();
          }
        },
        ui)
        .SetUpdate(true);
  });
}

// Chooses what follows a claim. In idle mode a win walks the crowd to the idle area without a
// reload, and a loss offers a choice if the player has entered that area before. Everything else
// reloads the game scene.
void UIManager::RouteOnwards() {
  if (IdleActive()) {
    if (Up(panelSuccessIdle)) {
      ShowIfAlive(panelSuccessIdle, false);
      ShowIfAlive(panelDynamicClaim, false);
      if (CharacterParent* crowd = CharacterParent::instance.Get())
        crowd->StartRoutine(crowd->MoveCharactersToIdleArea());
      return;
    }
    if (Up(panelFail) && Prefs().GetInt(PrefConstants::EnteredIdleArea, 0) == 1) {
      ShowIfAlive(panelDynamicClaim, false);
      ShowIfAlive(failChoicePanel, true);
      return;
    }
    // In idle mode with no result panel up there is nothing to leave, so no reload is started.
    if (!Up(panelSuccess) && !Up(panelFail)) return;
  }
  // The scene loads once, however many callbacks arrive here.
  if (reloading_) return;
  reloading_ = true;
  if (GameManager* gm = GameManager::Instance.Get())
    gm->LoadScene(1);
  else
    gameObject().scene().LoadScene(kGameSceneName);
}

void UIManager::ResetGame() {
  if (claimed_) return;
  claimed_ = true;
  Haptic(VibrateTypes::Rigid);
  // Pays the plain reward without a transaction event, then reloads directly instead of passing
  // through RouteOnwards' idle panels.
  UpdateGoldText(false, _finishEarnValue, false, "", 0);
  Prefs().SetInt(PrefConstants::PassIdleArea, 1);
  Prefs().Save();
  reloading_ = true;
  if (GameManager* gm = GameManager::Instance.Get()) gm->LoadScene(1);
}

// ---- Special offer -------------------------------------------------------------------------------

void UIManager::GetSpecialOfferCarFromLevelEnd() {
  if (offerRequested_) return;
  // Blocks a second request and also keeps Update from enabling the button again. A failed
  // advertisement clears it; after a success it stays set.
  offerRequested_ = true;
  Usable(buttonSpecialOffer, false);
  Punch(buttonSpecialOffer, 0.25f, 0.15f);
  Ref<UIManager> self(this);
  ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
    UIManager* ui = self.Get();
    if (!ui) return;
    if (val != 1) {
      ui->offerRequested_ = false;
      Usable(ui->buttonSpecialNoThanks, true);
      Usable(ui->buttonSpecialOffer, true);
      return;
    }
    // The same offset as in GunLoader, which stored the index when it showed the weapon.
    const int weapon = ui->_progressionItemIndex + 3;
    EventManager::Log("RW_SpecialOffer", ui->EventLevel(), {{"Gun_ID", weapon}});
    if (auto* shop = ui->gameObject().scene().FindObjectOfType<IShopPanel>(true)) {
      shop->ChangeSelectedWeapon(weapon);
    } else {
      // No shop in this game yet: the weapon becomes the selected one, the one selected before
      // stays owned.
      Preferences& prefs = Prefs();
      // Every selected entry is turned into an owned one before the new weapon is marked, so one
      // weapon at most among these keys is selected.
      for (int i = 0; i < 64; ++i) {
        const std::string key = PrefConstants::WeaponItem(i);
        if (prefs.GetString(key, "") == PrefConstants::ItemSelected) prefs.SetString(key, PrefConstants::ItemObtained);
      }
      prefs.SetString(PrefConstants::WeaponItem(weapon), PrefConstants::ItemSelected);
      prefs.Save();
    }
    // The offer is settled, so only the OK button remains to close the panel.
    for (const Ref<UIButton>& b : {ui->buttonSpecialOffer, ui->buttonSpecialNoThanks})
      if (UIButton* button = b.Get()) button->gameObject().SetActive(false);
    if (UIButton* ok = ui->buttonSpecialOk.Get()) ok->gameObject().SetActive(true);
  });
}

void UIManager::GetSpecialOfferNoThanks() {
  Usable(buttonSpecialOffer, false);
  Usable(buttonSpecialNoThanks, false);
  Punch(buttonSpecialNoThanks, 0.25f, 0.15f);
  if (GameObject* offer = panelSpecialOffer.Get()) {
    // The panel is hidden only once it has shrunk; hiding it at once would cut the animation off.
    Ref<GameObject> panel(offer);
    Tween::Scale(offer->transform(), Vec3(0.f, 0.f, 1.f), 0.5f)
        .SetEase(Ease::InBack)
        .SetDelay(0.1f)
        .SetUpdate(true)
        .OnComplete([panel] { ShowIfAlive(panel, false); });
  }
}

void UIManager::GetSpecialOfferOkButton() {
  Punch(buttonSpecialOk, 0.45f, 0.15f);
  ShowIfAlive(panelSpecialOffer, false);
  ShowIfAlive(confettiObject, true);
}

// ---- Settings, shop, canvas ------------------------------------------------------------------------

void UIManager::SettingsHandler(bool open) {
  // TapToStart reads this flag, so a press while the settings are open does not start the run.
  settingsOpen_ = open;
  if (open) {
    if (UIText* t = qualityText.Get())
      t->SetText(std::string("Graphics quality: ") + QualityLevelName(QualitySettings::Current().level));
    // Grows from 0.6 rather than from zero, for a quick opening; closing hides the panel at once.
    if (GameObject* p = panelSettings.Get()) Grow(*p, 0.6f, 0.25f);
  } else {
    ShowIfAlive(panelSettings, false);
  }
}

void UIManager::SoundValue(bool on) {
  ShowIfAlive(buttonSoundOn, on);
  ShowIfAlive(buttonSoundOff, !on);
  // Stored as 1 or 0, the form Start compares with when it picks the button to show.
  Prefs().SetInt(PrefConstants::Sound, on ? 1 : 0);
  Prefs().Save();
}

void UIManager::VibrationValue(bool on) {
  ShowIfAlive(buttonVibrationOn, on);
  ShowIfAlive(buttonVibrationOff, !on);
  Prefs().SetInt(PrefConstants::Vibration, on ? 1 : 0);
  Prefs().Save();
  // Raised directly, without Haptic's test, since the setting has just been stored as on.
  if (on) SessionSignals::OnVibrate.Raise(VibrateTypes::Light);  // a taste of what was switched on
}

void UIManager::PanelShopOpen(bool isIdle) {
  // Looked up at each call, so the scene may do without a shop; the button then does nothing.
  if (auto* shop = gameObject().scene().FindObjectOfType<IShopPanel>(true)) shop->PanelShopOpen(isIdle);
}

void UIManager::BackFromShop(bool isIdle) {
  if (auto* shop = gameObject().scene().FindObjectOfType<IShopPanel>(true)) shop->BackFromShop(isIdle);
}

// During a run Refresh takes the panel away again on the next frame, so showing it lasts only
// while isPlaying is false.
void UIManager::SetMainPanelStatus(bool visible) { ShowIfAlive(panelMain, visible); }

void UIManager::SetUICanvas(bool visible) {
  // Records the wish and lets Refresh decide: asking for a visible canvas still leaves it off
  // while the idle base is active.
  hidden_ = !visible;
  Refresh();
}

void UIManager::OpenRateUs() {
  const RemoteConfigManager& remote = Remote();
  // Both conditions must hold: with rateUsLevel 5 a player who has reached level 4 is not asked,
  // at level 5 the call goes through.
  if (!remote.rateUsOfferActive || GameManager::ReachedLevel() < remote.rateUsLevel) return;
  if (RateUs* rate = RateUs::Instance.Get()) rate->OpenRateUs();
}

void UIManager::CloseRateUs() {
  if (RateUs* rate = RateUs::Instance.Get()) rate->CloseRateUs();
}

void UIManager::CloseFailPanel() { ShowIfAlive(panelFail, false); }

void UIManager::ActivateTransitionImage() {
  UIImage* img = transitionImage.Get();
  if (!img) return;
  img->gameObject().SetActive(true);
  // Starts fully transparent, whatever an earlier fade left behind, and then covers the screen
  // within 1.5 seconds.
  img->color.a = 0.f;
  Tween::Fade([img] { return img->color; }, [img](const Color& c) { img->color = c; }, 1.f, 1.5f, img)
      .SetEase(Ease::InCubic);
}

void UIManager::DeactivateTransitionImage() {
  UIImage* img = transitionImage.Get();
  if (!img) return;
  Ref<UIManager> self(this);
  Tween::Fade([img] { return img->color; }, [img](const Color& c) { img->color = c; }, 0.f, 1.25f, img)
      .SetEase(Ease::InCubic)
      .OnComplete([self, img] {
        img->gameObject().SetActive(false);
        // The canvas goes off only after the fade, since hiding it earlier would cut the picture
        // away. It stays off until SetUICanvas(true).
        if (UIManager* ui = self.Get()) ui->SetUICanvas(false);
      });
}

void UIManager::ActivateIdleAreaUI() { ShowIfAlive(panelIdleArea, true); }

// Names the screen on top, so the order of the tests is the rule: pop-ups come before the result
// panels they cover. With the gun upgrade open over a win the answer is "gunUpgrade", not
// "success". A new pop-up belongs above the panels it can cover.
std::string UIManager::CurrentScreen() const {
  const GameManager* gm = GameManager::Instance.Get();
  const GameObject* idle = gm ? gm->idleAreaPrefab.Get() : nullptr;
  if ((idle && idle->activeInHierarchy()) || hidden_) return "idle";
  if (const ControllerAds* ads = ControllerAds::Instance.Get(); ads && ads->isShowing()) return "advertisement";
  if (const RateUs* rate = RateUs::Instance.Get(); rate && rate->isOpen()) return "rateUs";
  if (Up(panelSettings)) return "settings";
  if (Up(panelSpecialOffer)) return "specialOffer";
  if (Up(panelGunUpgrade)) return "gunUpgrade";
  if (Up(failChoicePanel)) return "failChoice";
  if (Up(panelSuccessIdle)) return "successIdle";
  if (Up(panelSuccess)) return "success";
  if (Up(panelFail)) return "fail";
  if (Up(panelGame)) return "game";
  // Asked after the run's own panels and before the main one, so an open shop wins over the start
  // screen behind it. An empty name means the shop shows nothing.
  if (const auto* shop = gameObject().scene().FindObjectOfType<IShopPanel>(); shop && !shop->ShownScreen().empty())
    return shop->ShownScreen();
  if (Up(panelMain)) return "main";
  return "game";
}

}  // namespace hc
