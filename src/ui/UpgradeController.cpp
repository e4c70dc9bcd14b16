/*
 * Sells the army upgrades and paints their buttons. Levels, money and used grants live in the
 * preferences and are read again at each use, so a button face is worked out from what is stored
 * and not remembered. A press either pays at once or asks for a rewarded advertisement whose
 * answer arrives later; both ways write the new level first and then meet in ApplyStep, which
 * carries the effect into the crowd, the guns or air support. Start has to run before a press
 * counts, because it brings in the remote prices and finds air support.
 */
#include "ui/UpgradeController.h"

#include <algorithm>

#include "army/CharacterParent.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "core/SessionHooks.h"
#include "core/TextParse.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"
#include "ui/UIManager.h"

namespace hc {

// Entry n is the price of leaving level n + 1: 50 buys level 2 and 12000 buys level 20. With the
// maximum at 20 the last entry is never charged.
const std::array<int, 20> UpgradeController::kDefaultArmyCosts = {50,   150,  350,  500,   700,   1000, 1350,
                                                                  1700, 2000, 2400, 2800,  3250,  3750, 4500,
                                                                  5000, 6000, 7500, 10000, 12000, 13000};
// Ten prices written twice to fill the shared table size. MaxLevelOf stops these upgrades at level
// 10, so a purchase uses at most the ninth entry.
const std::array<int, 20> UpgradeController::kDefaultGunCosts = {
    250, 500, 950, 1350, 1800, 2200, 2700, 3000, 5000, 8000, 250, 500, 950, 1350, 1800, 2200, 2700, 3000, 5000, 8000};
const Color UpgradeController::kGrayColor = Color::FromBytes(120, 124, 134);

namespace {

Preferences& Prefs() { return Engine::Get().prefs(); }

// Events count levels from 1, so activeLevel 0 is reported as 1, the same value used when there is
// no GameManager.
int EventLevel() {
  const GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->activeLevel + 1 : 1;
}

// Reads `count` pieces of a "*" list into the front of `table`; false (table untouched) when the
// list is too short or a piece is not a positive whole number.
bool ReadTable(const std::string& key, const std::string& list, size_t count, std::array<int, 20>& table) {
  const std::vector<std::string> pieces = TextParse::Split(list, '*');
  // Pieces go into a copy that replaces the table only after the last one passed, so a bad piece
  // in the middle cannot leave old and new prices mixed.
  std::array<int, 20> read = table;
  for (size_t i = 0; i < count; ++i) {
    // A missing piece becomes nullopt and fails like an unreadable one. "5*10" with 20 needed
    // stops at i = 2 and logs that it has 2 prices.
    const auto v = i < pieces.size() ? TextParse::Int(TextParse::Trim(pieces[i])) : std::nullopt;
    if (!v || *v <= 0) {
      Log::Warning("Remote setting \"" + key + "\": " +
                   (i < pieces.size()
                        ? "piece \"" + pieces[i] + "\" is not a positive whole number"
                        : "has " + std::to_string(pieces.size()) + " prices, " + std::to_string(count) + " needed") +
                   "; the built-in prices are used");
      return false;
    }
    read[i] = *v;
  }
  // Clears what lies behind the prices in use, so a gun list of ten does not keep built-in prices
  // at entries 10 to 19. Pieces beyond `count` are ignored.
  for (size_t i = count; i < read.size(); ++i) read[i] = 0;
  table = read;
  return true;
}

}  // namespace

void UpgradeController::Awake() { Instance = this; }

void UpgradeController::OnDestroy() {
  // Another controller may have taken over Instance in its own Awake; only the current holder may
  // clear it.
  if (Instance.Get() == this) Instance.Reset();
}

// The order matters: remote prices first, then the air support list, then the first refresh, which
// shows costs and maximums taken from both.
void UpgradeController::Start() {
  started_ = true;
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get()) LoadPrices(*remote);
  const GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->isGameScene)
    if (auto* air = gameObject().scene().FindObjectOfType<IAirSupportUpgrades>(true))
      if (air->AirSupportOffered()) SetAirSupportActiveUI(*air);
  SetActiveUpgrades(0, false);
}

void UpgradeController::LoadPrices(const RemoteConfigManager& remote) {
  const std::string& manpower = remote.manPowerCostArray;
  // The manpower list is the switch for the whole set. Past this point each list stands alone, so
  // one that is rejected does not hold back the others.
  if (manpower.empty() || manpower.find('*') == std::string::npos) return;
  ReadTable("Manpower_Upgrade_Prices", manpower, 20, manpowerUpgradeCosts);
  ReadTable("Earn_Upgrade_Prices", remote.earnCostArray, 20, earnUpgradeCosts);
  ReadTable("Boss_Upgrade_Prices", remote.bossCostArray, 20, bossUpgradeCosts);
  ReadTable("Gun_FireRate_Prices", remote.gunFireRatePrices, kGunMaxLevel, _fireRateUpgradeCosts);
  ReadTable("Gun_Damage_Prices", remote.gunDamagePrices, kGunMaxLevel, _damageUpgradeCosts);
}

int UpgradeController::MaxLevelOf(int index) const {
  if (index == 3 || index == 4) return std::min(kGunMaxLevel, maxUpgradeLevel);
  // The price list's length limits the level: three prices stop at level 3. An empty list gives 0,
  // which StateOf shows as the maximum and UpgradeButton refuses.
  if (index == 5) return std::min(maxUpgradeLevel, static_cast<int>(airSupportCosts.size()));
  return maxUpgradeLevel;
}

int UpgradeController::CostAt(int index, int level) const {
  // Level 1 reads entry 0. Levels below 1 are treated as level 1, which also keeps the subtraction
  // from wrapping round in size_t.
  const size_t at = static_cast<size_t>(std::max(1, level) - 1);
  auto pick = [&](const std::array<int, 20>& t) { return at < t.size() ? t[at] : 0; };
  switch (index) {
    case 0:
      return pick(manpowerUpgradeCosts);
    case 1:
      return pick(earnUpgradeCosts);
    case 2:
      return pick(bossUpgradeCosts);
    case 3:
      return pick(_fireRateUpgradeCosts);
    case 4:
      return pick(_damageUpgradeCosts);
    case 5:
      if (airSupportCosts.empty()) return 0;
      // Beyond its end the air support list repeats its last price, while the fixed tables give 0.
      return airSupportCosts[std::min(at, airSupportCosts.size() - 1)];
    default:
      return 0;
  }
}

UpgradeState UpgradeController::StateOf(int index) const {
  Preferences& prefs = Prefs();
  UpgradeState s;
  const int max = MaxLevelOf(index);
  s.level = std::clamp(prefs.GetInt(LevelKey(index), 1), 1, std::max(1, maxUpgradeLevel));
  // The inner max keeps the shown level at 1 when the price list is empty.
  if (index == 5) s.level = std::min(s.level, std::max(1, static_cast<int>(airSupportCosts.size())));
  s.cost = CostAt(index, s.level);
  const int money = prefs.GetInt(PrefConstants::GoldCounter, 0);
  // The order of the tests decides the face: the maximum wins over money, and money wins over a
  // used grant. At level 1 with a price of 50, a balance of 50 is affordable; 49 leads to the
  // advertisement, or to the greyed price once the grant is used.
  if (s.level >= max) {
    s.face = UpgradeState::Face::Max;
    s.usable = false;
    s.priceLabel = "MAX";
  } else if (money >= s.cost) {
    s.face = UpgradeState::Face::Affordable;
    s.priceLabel = std::to_string(s.cost);
  } else if (prefs.GetInt(FreeGrantKey(index), 0) == 1) {
    s.face = UpgradeState::Face::AdvertisementUsed;
    s.usable = false;
    s.priceLabel = std::to_string(s.cost);
  } else {
    s.face = UpgradeState::Face::OfferAdvertisement;
    s.priceLabel = std::to_string(s.cost);
    // No advertisement to show (none filled, or one is on screen): the face says so and a press
    // asks for nothing.
    const ControllerAds* ads = ControllerAds::Instance.Get();
    if (!ControllerAds::IsRewardedVideoAvailable() && !(ads && ads->isShowing())) {
      s.usable = false;
      s.videoLabel = "NO AD";
    }
  }
  return s;
}

// Goes through all slots even for one upgrade, since a purchase lowers the balance the others are
// judged by. With the built-in prices and 180 money, buying manpower at 50 leaves 130, and an
// income step at 150 is no longer affordable.
void UpgradeController::SetActiveUpgrades(int upgradeIndex, bool isAnim) {
  for (UpgradeSlot& slot : slots) {
    const UpgradeState s = StateOf(slot.index);
    UIButton* button = slot.button.Get();
    if (button) button->interactable = s.usable;
    if (UIText* t = slot.moneyText.Get()) t->SetText(s.priceLabel);
    if (UIText* t = slot.lvlText.Get()) t->SetText("LV " + std::to_string(s.level));
    if (UIText* t = slot.videoText.Get()) t->SetText(s.videoLabel);
    // An affordable step shows its price even where an advertisement was offered before, so the
    // face always says what a press will do.
    ShowIfAlive(slot.priceFace,
                s.face == UpgradeState::Face::Affordable || s.face == UpgradeState::Face::AdvertisementUsed);
    ShowIfAlive(slot.videoFace, s.face == UpgradeState::Face::OfferAdvertisement);
    ShowIfAlive(slot.maxFace, s.face == UpgradeState::Face::Max);
    ShowIfAlive(slot.grayFilter, !s.usable);
    if (UIImage* bg = slot.background.Get())
      bg->color = s.face == UpgradeState::Face::Max ? kGrayColor : slot.normalColor;
    if (isAnim && slot.index == upgradeIndex && button) {
      Transform& t = button->transform();
      // Ends a punch still running and puts the scale back before the next one; otherwise quick
      // presses would start from a half-finished size.
      Tween::Kill(t);
      t.SetLocalScale(Vec3(0.92f, 0.92f, 1.f));
      Tween::PunchScale(t, Vec3(0.092f, 0.092f, 0.f), 0.2f, 10, 1.f).SetUpdate(true);
    }
  }
}

void UpgradeController::UpgradeButton(int i) {
  if (i < 0 || i >= kUpgradeCount) return;
  // Before the first frame the prices are not read and the crowd has not spawned its soldiers.
  if (!started_) return;
  if (i == 5 && !airSupport_) return;  // no air support in this game yet: nothing to upgrade
  Preferences& prefs = Prefs();
  const int level = prefs.GetInt(LevelKey(i), 1);
  // The button is unusable at the maximum and once the free grant is used; a press that reaches
  // here anyway (a stale tap) changes nothing.
  if (level >= MaxLevelOf(i)) return;
  const int cost = CostAt(i, level);
  const int money = prefs.GetInt(PrefConstants::GoldCounter, 0);
  if (money < cost) {
    if (prefs.GetInt(FreeGrantKey(i), 0) == 1) return;
    // The advertisement's answer carries only a result, so the index has to be remembered here.
    _lastSelectedUpgrade = i;
    // The answer can come after this controller is gone, for example after a scene reload. The
    // callback therefore goes through a Ref and checks it, and does not capture `this`.
    Ref<UpgradeController> self(this);
    ControllerAds::ShowAds(OrvoGames::AdvertisingTypes::RewardedAds, [self](int val) {
      if (UpgradeController* c = self.Get()) c->UpgradeRewardedCallBack(val);
    });
    return;
  }
  // Money and level are written together, before anything reacts to them. At level 3 with 400
  // money and a price of 350, this stores 50 and level 4.
  prefs.SetInt(PrefConstants::GoldCounter, money - cost);
  prefs.SetInt(LevelKey(i), level + 1);
  EventManager::Log("currency_transaction", EventLevel(),
                    {{"currency", std::string("money")},
                     {"amount", -cost},
                     {"balance", money - cost},
                     {"source", "upgrade" + std::to_string(i) + "_price"}});
  // Runs before Save because the gun upgrades write a second key in here, which has to reach the
  // disk with the level.
  ApplyStep(i, level + 1, false);
  prefs.Save();  // paid for: the step must survive a crash
  OnUpgrade.Raise(LevelKey(i));
  // The price is already taken off and its transaction logged above, hence an amount of 0 and no
  // event.
  if (UIManager* ui = UIManager::Instance.Get()) ui->UpdateGoldText(true, 0, false, "", 0);
  SetActiveUpgrades(i, true);
  SessionSignals::OnVibrate.Raise(VibrateTypes::Medium);
}

// Carries out the effect of a step whose level key the caller has already written; it neither
// charges nor saves. A rewarded step is logged under an "RW_" name with the parameter
// "Upgrade_Level", a bought one with the event's own name as parameter.
void UpgradeController::ApplyStep(int i, int next, bool rewarded) {
  Preferences& prefs = Prefs();
  const int level = EventLevel();
  CharacterParent* crowd = CharacterParent::instance.Get();
  const std::string rw = rewarded ? "RW_" : "";
  auto log = [&](const std::string& name, int value) {
    EventManager::Log(rw + name, level, {{rewarded ? std::string("Upgrade_Level") : name, value}});
  };
  switch (i) {
    case 0:
      if (crowd) crowd->CharacterSpawn(1, true);
      log("Manpower_Upgrade", next);
      break;
    case 1:
      log("Income_Upgrade", next);
      break;
    case 2:
      if (crowd) crowd->SetBossUpgrade(next);
      log("Boss_Upgrade", next);
      break;
    case 3:
      // Counts steps from 0 beside the level key, which starts at 1: going from level 1 to 2 moves
      // this from 0 to 1.
      prefs.SetInt(PrefConstants::FireRateLevel, prefs.GetInt(PrefConstants::FireRateLevel, 0) + 1);
      // Whole-number division: reaching level 5 logs 2.
      log("FireRate_Upgrade", next / 2);
      break;
    case 4:
      prefs.SetInt(PrefConstants::DamagePowerLevel, prefs.GetInt(PrefConstants::DamagePowerLevel, 0) + 1);
      log("DamagePower_Upgrade", next / 2);
      break;
    case 5:
      if (airSupport_) airSupport_->AirSupportUpgraded(next, rewarded);
      break;
    default:
      break;
  }
}

void UpgradeController::UpgradeRewardedCallBack(int val) {
  if (val != 1) return;
  const int i = _lastSelectedUpgrade;
  if (i < 0 || i >= kUpgradeCount) return;
  Preferences& prefs = Prefs();
  // Read again and not carried over from the press, because the level may have changed while the
  // advertisement was open.
  const int level = prefs.GetInt(LevelKey(i), 1);
  // The advertisement came back for a step that is no longer there (bought meanwhile up to the
  // maximum): keep the grant for later.
  if (level >= MaxLevelOf(i)) return;
  // The grant is spent only here, after a watched advertisement and with a step still to give. No
  // money moves, so the counter is not touched.
  prefs.SetInt(FreeGrantKey(i), 1);
  prefs.SetInt(LevelKey(i), level + 1);
  ApplyStep(i, level + 1, true);
  prefs.Save();
  SetActiveUpgrades(i, true);
  OnUpgrade.Raise(LevelKey(i));
}

void UpgradeController::SetAirSupportActiveUI(IAirSupportUpgrades& airSupport) {
  // Kept as a plain pointer that this class does not own. The caller refreshes the slots
  // afterwards, as Start does, because the new list changes both price and maximum.
  airSupport_ = &airSupport;
  airSupportCosts = airSupport.AirSupportUpgradePrices();
  ShowIfAlive(airSupportButton, true);
  ShowIfAlive(incomeButton, false);
}

}  // namespace hc
