/*
 * Samples the frame rate once per elapsed interval and adds each level's average to a session
 * total. For example, 30 frames over 0.5 seconds add a sample of 60.
 */
#include "core/StatsManager.h"

#include "platform/Engine.h"

namespace hc {

void StatsManager::Start() {
  lastInterval = Engine::Get().time().realtimeSinceStartup();
  frames = 0;
  framesav = 0;
}

void StatsManager::Update() {
  frames += 1;
  const double now = Engine::Get().time().realtimeSinceStartup();
  if (now > lastInterval + updateInterval) {
    framesav += static_cast<float>(frames / (now - lastInterval));
    framesavtick += 1;
    frames = 0;
    lastInterval = now;
  }
}

void StatsManager::SetSessionFPS() {
  sessionTotalFps += GetAverageFps();
  levelCompleted += 1;
}

}  // namespace hc
