#pragma once
// The peak fight: the heaviest moment of a run, as the headless benchmark (`--bench peak`) and the
// window's peak scene (`--scene Peak`) both play it. A long level with a big starting crowd; the
// start screen shows for a few seconds while the crowd settles, then the run starts and every
// soldier runs and fires, the enemy spawner and every group pack release, and the crowd's own
// spawner holds the head-count where it started.
//
// The fight writes its own player's preferences (level, head-count), so it always runs in a data
// folder of its own (BenchFolder), never in the player's.

namespace hc {
class Engine;
class Preferences;
}  // namespace hc

namespace hc::app {

inline constexpr const char* kPeakSceneName = "Peak";
// The shipped level the peak fight plays unless --level names another (the longest road).
inline constexpr int kPeakLevel = 48;
inline constexpr double kPeakSettleSeconds = 3.0;

// A player past the first run, on `level`, whose crowd starts with `soldiers`.
void WritePeakPlayer(Preferences& prefs, int level, int soldiers);

// What the fight holds now: soldiers in the crowd, enemies alive, bullets out of the pool.
struct PeakCensus {
  int soldiers = 0;
  int enemies = 0;
  int bullets = 0;
};
PeakCensus CountPeak();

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

 private:
  // The crowd's own spawner holds the head-count: the surplus of a gate the run passes leaves at
  // once (as a subtract gate would take it), and once a second the soldiers lost to the enemies,
  // hazards and the road's edges come back (as an add gate would bring them).
  void HoldHeadCount();

  int soldiers_;
  Phase phase_ = Phase::WaitingForStart;
  double settleEnd_ = 0;
  int frame_ = 0;
};

}  // namespace hc::app
