/*
 * Sleeps away the unused part of a frame's time.
 */
#include "app/window/FramePacer.h"

#include <SDL2/SDL.h>

namespace hc::app {

void WaitForFrameBudget(std::chrono::steady_clock::time_point frameStart, int targetFrameRate) {
  if (targetFrameRate <= 0) return;
  const double budget = 1.0 / targetFrameRate;
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
  // The cast drops the fraction: at 60 frames per second with 10 ms spent, 6.67 ms left becomes 6.
  if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

}  // namespace hc::app
