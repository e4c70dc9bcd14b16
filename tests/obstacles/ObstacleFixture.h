#pragma once
// A scene with the hazard and level system templates: instantiate items by id, run the clock to a
// time, read angles, capture log lines and analytics events.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "army/ArmyLinks.h"
#include "level/LevelItemTable.h"
#include "obstacles/ObstacleLinks.h"
#include "obstacles/ObstacleTemplates.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {

class ObstacleTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.01f;

  ObstacleTest() {
    ArmyLinks::Reset();
    ObstacleLinks::Reset();
    RegisterObstacles();
    sink = &engine.analytics().EmplaceSink<RecordingAnalyticsSink>();
    Log::SetObserver([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  ~ObstacleTest() override {
    Log::SetObserver(nullptr);
    ArmyLinks::Reset();
    ObstacleLinks::Reset();
  }

  Scene& scene() { return engine.scene(); }

  GameObject* Make(int id, const Vec3& at = Vec3(0.f), float yaw = 0.f) {
    const LevelItemKind* kind = FindLevelItemKind(id);
    if (!kind) return nullptr;
    return scene().Instantiate(kind->recipe, at, AngleAxis(yaw, kUp));
  }

  // Steps 10 ms frames until the game clock reads `t` (to within half a frame).
  void RunTo(double t) {
    while (engine.time().time() + 0.5 * kDt < t) engine.Step(kDt);
  }

  // A part by its path below the root; "" is the root itself.
  static GameObject& Part(GameObject& root, const char* path) {
    if (!*path) return root;
    Transform* t = root.transform().Find(path);
    EXPECT_NE(t, nullptr) << "no part " << path;
    return t ? t->gameObject() : root;
  }

  // Degrees between two rotations.
  static float AngleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(d));
  }

  int LinesContaining(const std::string& text) const {
    return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  int EventCount(const std::string& name) const {
    int n = 0;
    for (const AnalyticsEvent& e : sink->events()) n += e.name == name;
    return n;
  }

  Engine engine;
  RecordingAnalyticsSink* sink = nullptr;
  std::vector<std::string> logLines;
};

}  // namespace hc
