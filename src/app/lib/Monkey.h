#pragma once
// Random input for reliability runs (--monkey): taps, drags, key presses and presses of whatever
// widgets are on screen, sent through the same calls the window makes for a player (the engine's
// input and the interface's event router), so every screen and button is reached without the
// monkey knowing any of them by name.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Math.h"

namespace hc {
class UIEventRouter;
}  // namespace hc

namespace hc::app {

class Monkey {
 public:
  explicit Monkey(uint64_t seed);

  // One frame of input; call before the engine steps the frame.
  void Play(Input& input, UIEventRouter& router);
  // Lets go of everything held (the run ends).
  void Release(Input& input, UIEventRouter& router);

  // What was sent: "taps", "drags", "keys", "buttons" (presses of widgets found on screen).
  nlohmann::json Counts() const;

 private:
  enum class Gesture { None, Tap, Drag, Key };
  uint64_t Next();
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }
  void Down(Input& input, UIEventRouter& router, const Vec2& at);
  void Up(Input& input, UIEventRouter& router);

  uint64_t state_;
  Gesture gesture_ = Gesture::None;
  int framesLeft_ = 0;  // until the held gesture ends
  Vec2 at_{0.f}, velocity_{0.f};
  Key key_ = Key::Unknown;
  uint64_t taps_ = 0, drags_ = 0, keys_ = 0, buttons_ = 0;
};

}  // namespace hc::app
