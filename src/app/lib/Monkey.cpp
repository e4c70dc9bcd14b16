/*
 * Feeds random pointer and key gestures into the input and the event router, one step per frame.
 * Play either carries on the held gesture or rolls for a new one, so at most one is held at a
 * time. Between calls the gesture lives in gesture_, framesLeft_, at_ and key_, and Release ends
 * one that Play left held.
 */
#include "app/lib/Monkey.h"

#include <algorithm>
#include <vector>

#include "platform/ui/UIEventRouter.h"

namespace hc::app {

Monkey::Monkey(uint64_t seed) : state_(seed ^ 0x6d6f6e6b6579ull) {}

uint64_t Monkey::Next() {
  // splitmix64: the monkey's own stream, so the game's random numbers stay those of the seed.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Keeps the point in at_, since Up lets go there, or wherever a drag has moved it by then.
void Monkey::Down(Input& input, UIEventRouter& router, const Vec2& at) {
  at_ = at;
  input.PointerDown(at);
  input.SetTouchCount(1);
  router.PointerDown(at, 0);
}

void Monkey::Up(Input& input, UIEventRouter& router) {
  input.PointerUp(at_);
  input.SetTouchCount(0);
  router.PointerUp(at_, 0);
}

void Monkey::Play(Input& input, UIEventRouter& router) {
  const Vec2 screen = router.screenSize();
  input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  if (gesture_ != Gesture::None) {
    if (gesture_ == Gesture::Drag) {
      // A finger sweeping about, kept on the screen, turning now and then.
      if (Unit() < 0.1f) velocity_ = Vec2(Unit() - 0.5f, Unit() - 0.5f) * screen * 0.1f;
      at_ = glm::clamp(at_ + velocity_, Vec2(0.f), screen - Vec2(1.f));
      input.PointerMove(at_);
      router.PointerMove(at_, 0);
    }
    // A gesture given 1 frame ends on the next call; one given 4 stays held for three more calls
    // and ends on the fourth. The call that ends it starts nothing new.
    if (--framesLeft_ > 0) return;
    if (gesture_ == Gesture::Key)
      input.SetKey(key_, false);
    else
      Up(input, router);
    gesture_ = Gesture::None;
    return;
  }
  // One roll picks the gesture by rising limits: 40% pause, 25% widget press, 15% tap, 15% drag,
  // 5% key. A widget roll that finds no target or no point falls through to the plain tap, being
  // below 0.8 too, and counts in taps_.
  const float roll = Unit();
  if (roll < 0.4f) return;  // a pause between gestures
  if (roll < 0.65f) {
    // A press of a widget on screen: its middle when nothing covers it, else any of its points
    // that reaches it.
    const std::vector<UIElement*> targets = router.TapTargets();
    if (!targets.empty()) {
      Vec2 at(0.f);
      if (router.TapPoint(*targets[static_cast<size_t>(Below(static_cast<int>(targets.size())))], at, Unit(), Unit())) {
        Down(input, router, at);
        gesture_ = Gesture::Tap;
        framesLeft_ = 1 + Below(4);
        ++buttons_;
        return;
      }
    }
  }
  if (roll < 0.8f) {
    Down(input, router, Vec2(Unit() * screen.x, Unit() * screen.y));
    gesture_ = Gesture::Tap;
    framesLeft_ = 1 + Below(6);
    ++taps_;
    return;
  }
  if (roll < 0.95f) {
    Down(input, router, Vec2(Unit() * screen.x, Unit() * screen.y));
    velocity_ = Vec2(Unit() - 0.5f, Unit() - 0.5f) * screen * 0.05f;
    gesture_ = Gesture::Drag;
    framesLeft_ = 5 + Below(120);
    ++drags_;
    return;
  }
  // Below gives 0 to Count - 2, so the key runs from 1 to Count - 1: value 0 and Count itself are
  // left out.
  key_ = static_cast<Key>(1 + Below(static_cast<int>(Key::Count) - 1));
  input.SetKey(key_, true);
  gesture_ = Gesture::Key;
  framesLeft_ = 1 + Below(10);
  ++keys_;
}

void Monkey::Release(Input& input, UIEventRouter& router) {
  if (gesture_ == Gesture::Key) input.SetKey(key_, false);
  if (gesture_ == Gesture::Tap || gesture_ == Gesture::Drag) Up(input, router);
  gesture_ = Gesture::None;
}

nlohmann::json Monkey::Counts() const {
  return {{"taps", taps_}, {"drags", drags_}, {"keys", keys_}, {"buttons", buttons_}};
}

}  // namespace hc::app
