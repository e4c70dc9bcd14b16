/*
 * Keeps at most one game controller open, found at the start or through hot-plug events, and turns
 * each pulse into rumble on its two motors.
 */
#include "app/window/SdlHaptics.h"

#include <algorithm>

#include "platform/Log.h"

namespace hc::app {

SdlHaptics::SdlHaptics() {
  OpenFirst();
  if (!controller_) Log::Info("haptics: no game controller connected; rumble starts when one is plugged in");
}

SdlHaptics::~SdlHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
}

void SdlHaptics::OpenFirst() {
  if (controller_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) return;
    }
}

void SdlHaptics::OnDeviceEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) OpenFirst();
  // A removal event carries an instance id, not a device index, so the open controller is compared
  // by that; the removal of another one changes nothing.
  if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
      SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    // Falls back to another controller that is still plugged in.
    OpenFirst();
  }
}

void SdlHaptics::Pulse(float strength, float seconds) {
  if (!controller_) return;
  const float s = std::clamp(strength, 0.f, 1.f);
  // Strength 0.5 gives 32767 for low and 39321 for high; high reaches full power from about 0.83.
  const Uint16 low = static_cast<Uint16>(s * 0xFFFF), high = static_cast<Uint16>(std::min(1.f, s * 1.2f) * 0xFFFF);
  const Uint32 ms = static_cast<Uint32>(std::clamp(seconds, 0.f, 5.f) * 1000.f);
  SDL_GameControllerRumble(controller_, low, high, ms);
}

}  // namespace hc::app
