#pragma once
// The peak fight: the heaviest moment of a run, as the headless benchmark (`--bench peak`) and the
// window's peak scene (`--scene Peak`) both play it. A long level with a big starting crowd; the
// start screen shows for a few seconds while the crowd settles, then the run starts and every
// soldier runs and fires, the enemy spawner and every group pack release, and the crowd's own
// spawner holds the head-count where it started.
//
// The fight writes its own player's preferences (level, head-count), so it always runs in a data
// folder of its own (BenchFolder), never in the player's.

#include <algorithm>

namespace hc {
class Engine;
class Preferences;
class Scene;
}  // namespace hc

namespace hc::app {

inline constexpr const char* kPeakSceneName = "Peak";
// The shipped level the peak fight plays unless --level names another (the longest road).
inline constexpr int kPeakLevel = 48;
inline constexpr double kPeakSettleSeconds = 3.0;
// Group packs the fight adds along the road ahead of the army once the level is built (before the
// tap, as a level's own packs are built with it): with the spawner's stream (at most 120 out) about
// 300 enemies are alive at the fight's height. Each pack takes the kind mix, speed and life of the
// level's first spawner.
inline constexpr int kPeakPacks = 10;
inline constexpr int kPeakPackSize = 30;
inline constexpr float kPeakFirstPackAhead = 45.f;  // beyond a pack's 30-unit wake distance
inline constexpr float kPeakPackSpacing = 18.f;

// A player past the first run, on `level`, whose crowd starts with `soldiers`.
void WritePeakPlayer(Preferences& prefs, int level, int soldiers);

// What the fight holds now: soldiers in the crowd, enemies alive, bullets out of the pool.
struct PeakCensus {
  int soldiers = 0;
  int enemies = 0;
  int bullets = 0;
};
PeakCensus CountPeak();
// Places the fight's group packs on the road ahead of the army; returns how many it placed, -1 while
// the level has no road yet.
int AddPeakPacks(Scene& scene);

// Drives a game scene into the fight, one call before each step of the engine.
class PeakFight {
 public:
  enum class Phase { WaitingForStart, Settling, Tapped, Fighting };
  explicit PeakFight(int soldiers) : soldiers_(soldiers) {}

  // Before the engine's next step: waits for the start screen, lets the crowd settle, taps to
  // start; once started (the step after the tap), starts the fight and holds the head-count.
  void BeforeStep(Engine& engine);
  // Sets every soldier running and firing and releases the spawners (done by BeforeStep the step
  // after the tap; the benchmark calls it itself to keep it out of the timed frames).
  void Start(Engine& engine);

  Phase phase() const { return phase_; }
  // Fight frames run so far.
  int fightFrames() const { return frame_; }
  // Group packs the fight placed.
  int packs() const { return std::max(packs_, 0); }

 private:
  // The crowd's own spawner holds the head-count: the surplus of a gate the run passes leaves at
  // once (as a subtract gate would take it), and once a second the soldiers lost to the enemies,
  // hazards and the road's edges come back (as an add gate would bring them).
  void HoldHeadCount();

  int soldiers_;
  Phase phase_ = Phase::WaitingForStart;
  double settleEnd_ = 0;
  int frame_ = 0;
  int packs_ = -1;
};

}  // namespace hc::app
