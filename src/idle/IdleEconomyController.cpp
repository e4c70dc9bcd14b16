/*
 * Steps the base's economy and links its parts to the preferences and the avatar's stack. Awake
 * reads the settings and lays out the assembly areas, Start restores the stored state, and Update
 * advances production before trading with the avatar. Trading needs both a carrier and the
 * matching zone flag, which other components set. Building levels arrive through
 * OnBuildingUpgraded.
 */
#include "idle/IdleEconomyController.h"

#include <string>

#include "core/RemoteConfigManager.h"
#include "idle/IdleCarrier.h"
#include "idle/IdleUpgradePanel.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {

void IdleEconomyController::Awake() {
  Instance = Ref<IdleEconomyController>(this);
  Engine& engine = Engine::Get();
  generator.ReadRemotes(engine.remoteSettings());
  converter.ReadRemotes(engine.remoteSettings());
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance.Get()) {
    breeder.stickmanGenerationTimes = remote->stickmanGenerationTimes;
    breeder.bossGenerationTimes = remote->bossGenerationTimes;
  }
  assembly.LayOut(engine.prefs());
}

void IdleEconomyController::Start() {
  Preferences& prefs = Engine::Get().prefs();
  generator.Restore(prefs);
  if (const int owed = CurrencyConverter::PayOwed(prefs); owed > 0) {
    // The payment is saved before the counters hear of it. They get one event per tag, so three
    // owed tags raise three events of 1.
    prefs.Save();
    Log::Info("Idle base: " + std::to_string(owed) + " tags were in the air when the game stopped; paid now");
    for (int i = 0; i < owed; ++i) CurrencyConverter::OnTagCurrencyEarned.Raise(1);  // the counters
  }
  breeder.Start(prefs, assembly);
  started_ = true;
}

void IdleEconomyController::OnEnable() {
  Ref<IdleEconomyController> self(this);
  assemblyToken_ = IdleUpgradePanel::OnAssemblyUpgrade.Subscribe([self](bool isBoss) {
    IdleEconomyController* c = self.Get();
    if (!c) return;
    Preferences& prefs = Engine::Get().prefs();
    // A refused upgrade ends here, and the breeder is not asked to check.
    if (!c->assembly.OnAssemblyUpgrade(isBoss, prefs)) return;
    if (isBoss)
      c->breeder.CheckBossGeneration(prefs);
    else
      c->breeder.CheckStickmanGeneration();
  });
}

void IdleEconomyController::OnDisable() {
  IdleUpgradePanel::OnAssemblyUpgrade.Unsubscribe(assemblyToken_);
  // Leaving before Start has restored the grid must not write the unrestored one over the stored
  // one.
  if (started_) StoreProgress();
}

void IdleEconomyController::OnDestroy() {
  // Clears the instance only if it is still this one, so a controller that has since taken over
  // stays registered.
  if (Instance.Get() == this) Instance = Ref<IdleEconomyController>();
}

void IdleEconomyController::OnBuildingUpgraded(int type, int, int level, bool isStart) {
  // The checks are independent: one building may drive both the grid and the bank, and the breeder
  // hears of each report.
  if (type == generator.bindedBuildingType) generator.OnBuildingLevel(level, isStart);
  if (type == converter.bindedBuildingType) converter.OnBuildingLevel(level);
  breeder.OnBuildingUpgraded(type, level, isStart, Engine::Get().prefs(), assembly);
}

void IdleEconomyController::StoreProgress() {
  Preferences& prefs = Engine::Get().prefs();
  generator.Store(prefs);
  assembly.SetCharacterCounts(prefs);
  prefs.Save();
}

void IdleEconomyController::Update() {
  Engine& engine = Engine::Get();
  const float dt = engine.time().deltaTime();
  const double now = engine.time().time();
  generator.Advance(dt);
  converter.Advance(dt, engine.prefs());
  const int sentBefore = breeder.stickmenSent + breeder.bossesSent;
  breeder.Advance(dt, assembly);
  // The sum of both counters shows whether anyone was sent this frame, so the counts are written
  // only then.
  if (breeder.stickmenSent + breeder.bossesSent != sentBefore) assembly.SetCharacterCounts(engine.prefs());
  // Without a carrier, production goes on and just the exchange with the avatar is skipped.
  if (!carrier) return;
  if (avatarAtGenerator) generator.OnPlayerCollect(now, *carrier);
  if (avatarAtBank) converter.OnDroppingCurrency(now, *carrier, &engine.prefs());
}

}  // namespace hc
