#pragma once
// Hands the window's keyboard, mouse and touch events to the engine's input and the interface's
// pointer router: the mouse and the first finger steer, every finger presses widgets.

#include <SDL2/SDL.h>

#include <map>

#include "platform/Input.h"
#include "platform/ui/UIEventRouter.h"

namespace hc::app {

// The engine's key for an SDL scancode (Key::Unknown for keys the game does not use).
Key KeyFromScancode(SDL_Scancode sc);

class SdlInput {
 public:
  SdlInput(Input& input, UIEventRouter& router) : input_(input), router_(router) {}

  // The frame's drawable size in pixels and the window's size in points.
  void SetFrameSize(int drawableW, int drawableH, int pointW, int pointH);
  // One event; `mouseTaken` when the developer overlay holds the mouse. Window events other than
  // focus loss are the caller's.
  void Handle(const SDL_Event& ev, bool mouseTaken);

 private:
  Vec2 ToScreen(float x, float y) const { return Vec2(x * scaleX_, drawH_ - y * scaleY_); }
  void HandleFinger(const SDL_Event& ev);

  Input& input_;
  UIEventRouter& router_;
  int drawW_ = 0, drawH_ = 0;
  float scaleX_ = 1.f, scaleY_ = 1.f;
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger id -> the router's pointer id (1, 2, ...)
  SDL_FingerID primaryFinger_ = -1;
};

}  // namespace hc::app
