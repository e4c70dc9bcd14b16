#pragma once
// Shared set-up of the session tests: an engine with a recording analytics sink, remote settings
// from text, captured log lines, the game scene and small stand-ins for the crowd and the interface.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/LevelController.h"
#include "core/SessionHooks.h"
#include "finish/FinishTemplates.h"
#include "level/LevelScene.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "support/TempDir.h"

namespace hc::test {

class FakeArmy : public Component, public IArmy {
 public:
  void StartMovement() override { ++starts; }
  void StopFireSystem() override { ++fireStops; }
  int CharacterCount() const override { return count; }
  int count = 7, starts = 0, fireStops = 0;
};

class FakeUI : public Component, public IUIManager {
 public:
  void UpdateGoldText(bool, int, bool, const std::string&, int) override { calls.push_back("UpdateGoldText"); }
  void LevelStart() override { calls.push_back("LevelStart"); }
  void LevelEnd() override {
    calls.push_back("LevelEnd");
    counterAtLevelEnd = GameManager::Instance ? GameManager::Instance->activeLevel : -1;
  }
  void LevelFail() override { calls.push_back("LevelFail"); }
  void SetUICanvas(bool v) override { calls.push_back(v ? "SetUICanvas(true)" : "SetUICanvas(false)"); }
  void OpenRateUs() override { calls.push_back("OpenRateUs"); }
  std::vector<std::string> calls;
  int counterAtLevelEnd = -2;
};

struct Session {
  explicit Session(const std::string& remoteJson = "{}", EngineOptions options = {}) : engine(std::move(options)) {
    sink = &engine.analytics().EmplaceSink<RecordingAnalyticsSink>();
    engine.remoteSettings().LoadText(remoteJson, "test settings");
    RegisterFinishTemplates();
    RegisterLevelScene();
    RegisterGameScene();
  }
  // Loads the game scene (stand-ins can be added before its first frame).
  void Load(int counter = -1) {
    if (counter >= 0) engine.prefs().SetInt("LevelCounter", counter);
    ASSERT_TRUE(engine.scene().LoadSceneNow(kGameSceneName));
  }
  // Loads the game scene and runs its first frame (the level is built there).
  void Start(int counter = -1) {
    Load(counter);
    engine.Step(1 / 60.f);
  }
  GameManager& game() { return *GameManager::Instance.Get(); }
  LevelController& level() { return *LevelController::instance.Get(); }
  template <typename T>
  T* Add(const char* name) {
    return engine.scene().CreateObject(name)->AddComponent<T>();
  }

  LogCapture log;
  Engine engine;
  RecordingAnalyticsSink* sink = nullptr;
};

}  // namespace hc::test
