/*
 * Runs a full interface session with the shop scene part added. Construction hands the remote
 * settings and engine options to the base session, then registers the shop, so this must come
 * before a test loads the game scene. Destruction removes the part, resets the enemy links and
 * puts the troop material back to the first authored color, because a color picked in one test
 * would otherwise stay on the material.
 */
#pragma once
// The game scene with the main interface and the shop, pressed by name like a finger would.

#include "core/GameScene.h"
#include "enemies/EnemyLinks.h"
#include "platform/render/Material.h"
#include "shop/ColorManager.h"
#include "shop/ShopController.h"
#include "shop/ShopScene.h"
#include "shop/UIColorWheelPanel.h"
#include "ui/UIFixture.h"

namespace hc::test {

struct ShopSession : UISession {
  explicit ShopSession(const std::string& remote = "{}", EngineOptions options = {})
      : UISession(remote, std::move(options)) {
    RegisterShop();
  }
  ~ShopSession() {
    RemoveGameScenePart("Shop");
    EnemyLinks::Reset();
    Material::Get(UIColorWheelPanel::kTroopMaterial)->SetColor(ColorManager::AuthoredTroopColors()[0].materialColor);
  }
  ShopController& shop() { return *ShopController::instance.Get(); }
  UIColorWheelPanel& wheel() { return *UIColorWheelPanel::Instance.Get(); }
  ColorManager& colors() { return *ColorManager::Instance.Get(); }
  std::string Stored(const std::string& key) { return engine.prefs().GetString(key, "(none)"); }
};

}  // namespace hc::test
