#pragma once
// A game scene with the main interface, a router to press its buttons by name like a finger would,
// and rewarded advertisements answered by the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SessionTestSupport.h"
#include "finish/FinishTemplates.h"
#include "platform/GameObject.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UITapTargets.h"
#include "services/ControllerAds.h"
#include "ui/MainInterface.h"
#include "ui/UIManager.h"
#include "ui/UpgradeController.h"

namespace hc::test {

inline const Vec2 kScreen{1280.f, 720.f};

struct UISession : Session {
  explicit UISession(const std::string& remote = "{}", EngineOptions options = {})
      : Session(remote, std::move(options)), router(engine.scene(), kScreen) {
    RegisterFinishTemplates();
    RegisterMainInterface();
    // The advertisement card, answered by the test (no self-closing).
    AddGameScenePart("TestAds",
                     [](Scene& scene) { scene.CreateObject("Ads")->AddComponent<ControllerAds>()->autoClose = false; });
  }
  ~UISession() { RemoveGameScenePart("TestAds"); }

  // The game scene with a stand-in crowd, after its first frame.
  FakeArmy& StartWithCrowd(int counter) {
    Load(counter);
    FakeArmy* army = Add<FakeArmy>("Army");
    engine.Step(1 / 60.f);
    return *army;
  }
  UIManager& ui() { return *UIManager::Instance.Get(); }
  UpgradeController& upgrades() { return *UpgradeController::Instance.Get(); }
  // Presses the named element; fails the test when it is not on screen.
  bool Tap(const std::string& name) {
    const bool ok = TapElement(router, engine.scene(), name);
    if (!ok) ADD_FAILURE() << "\"" << name << "\" is not on screen";
    return ok;
  }
  bool OnScreen(const std::string& name) {
    for (const UITapTarget& t : TappableElements(engine.scene(), kScreen))
      if (t.name == name) return true;
    return false;
  }
  ControllerAds& ads() { return *ControllerAds::Instance.Get(); }
  bool AdShowing() { return ControllerAds::Instance && ads().isShowing(); }
  // Answers the advertisement on screen: 1 watches it to the end, 0 skips it.
  void AnswerAd(int val) {
    ASSERT_TRUE(AdShowing()) << "no advertisement was asked for";
    if (val == 1) {
      engine.RunSeconds(ads().secondsLeft() + 0.05);
      ads().Close();
    } else {
      ads().Skip();
    }
  }
  // Frames until the pending reload has run and the new scene's first frame is over.
  void FinishReload() {
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
  }
  int Money() { return engine.prefs().GetInt("GoldCounter", 0); }

  UIEventRouter router;
};

inline bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace hc::test
