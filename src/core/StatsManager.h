#pragma once
// Frame-rate statistics: the mean of one-second windows over the current level, and the mean of the
// level means of every level finished since the app started.

#include "platform/Component.h"

namespace hc {

class StatsManager : public Component {
 public:
  float updateInterval = 1.f;  // seconds per window
  double lastInterval = 0;     // real time at the start of the current window
  float frames = 0;            // frames in the current window
  float framesavtick = 0;      // closed windows in this level
  float framesav = 0;          // sum of the closed windows' rates

  static inline float sessionTotalFps = 0;
  static inline int levelCompleted = 0;

  float GetAverageFps() const { return framesavtick > 0 ? framesav / framesavtick : 0.f; }
  // Adds this level's mean to the run of the app (a level that closed no window adds 0).
  void SetSessionFPS();
  static float GetSessionAverageFps() { return levelCompleted > 0 ? sessionTotalFps / levelCompleted : 0.f; }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace hc
