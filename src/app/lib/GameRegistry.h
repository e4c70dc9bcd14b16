#pragma once
// Registers every subsystem of the game with the engine: the game scene and its parts, and the
// template recipes of the army, weapons, enemies, hazards and the finish; and what the headless
// runner reads back (the run summary). Called once per process by the front-ends and by the tests
// that play whole levels.

namespace hc {
class Engine;
}

namespace hc::app {

void RegisterGame();

// True while a game scene waits on its start screen for the tap that starts the run.
bool GameWaitsForStart();
// The tap on the start screen (what the start overlay's button does).
void TapToStart();

}  // namespace hc::app
