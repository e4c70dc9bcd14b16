#pragma once
// Haptics through SDL2: rumble on the first game controller, when one is connected.

#include <SDL2/SDL.h>

#include "platform/Audio.h"

namespace hc::app {

class SdlHaptics : public Haptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  void Pulse(float strength, float seconds) override;
  // Controller hot-plugging (called by the window for SDL_CONTROLLERDEVICE* events).
  void OnDeviceEvent(const SDL_Event& e);
  bool hasController() const { return controller_ != nullptr; }
  bool available() const override { return hasController(); }

 private:
  void OpenFirst();
  SDL_GameController* controller_ = nullptr;
};

}  // namespace hc::app
