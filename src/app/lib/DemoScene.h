#pragma once
// The demo scene the app opens until the game scene exists: a long road, a crowd of 1,000 running
// stick figures with their head-count above them, a gate, a group of enemies, and an interface
// with a drag surface to steer and a button to stop and start the crowd.

namespace hc::app {

inline constexpr const char* kDemoSceneName = "Demo";
inline constexpr int kDemoCrowdSize = 1000;

void RegisterDemoScene();

}  // namespace hc::app
