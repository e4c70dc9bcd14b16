/*
 * Translates SDL events into calls on two receivers, the game input and the interface router, with
 * positions in pixels and y counted up from the bottom edge. SetFrameSize has to come before
 * pointer events, since their conversion uses its sizes and scales. Handle sorts events by type
 * and passes touches to HandleFinger, which gives each finger a small pointer id. The router hears
 * of all those fingers, the input only of the primary one and of how many are down.
 */
#include "app/window/SdlInput.h"

#include <algorithm>

namespace hc::app {

Key KeyFromScancode(SDL_Scancode sc) {
  // The three ranges rely on Key listing its letters, digits 1 to 9 and function keys in SDL's
  // order without gaps. SDL puts 0 after 9, so it has its own case below.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_PERIOD:
    case SDL_SCANCODE_KP_PERIOD:
      return Key::Period;
    default:
      return Key::Unknown;
  }
}

void SdlInput::SetFrameSize(int dw, int dh, int ww, int wh) {
  drawW_ = dw;
  drawH_ = dh;
  // 2880 pixels across 1440 points give 2; a window of size 0 keeps 1 instead of dividing by zero.
  scaleX_ = ww > 0 ? float(dw) / ww : 1.f;
  scaleY_ = wh > 0 ? float(dh) / wh : 1.f;
  input_.SetScreenSize(dw, dh);
  router_.SetScreenSize(Vec2(dw, dh));
}

void SdlInput::Handle(const SDL_Event& ev, bool mouseTaken) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases made while another window has the focus may not arrive here, and held keys and
        // presses would then stick.
        input_.ReleaseAll();
        router_.CancelAll();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key repeats as further key-down events; only the real change counts.
      if (!ev.key.repeat) input_.SetKey(KeyFromScancode(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events under this id; letting them through would
      // press twice, here and in HandleFinger.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || mouseTaken) break;
      input_.PointerDown(ToScreen(ev.button.x, ev.button.y));
      router_.PointerDown(ToScreen(ev.button.x, ev.button.y), 0);
      break;
    case SDL_MOUSEBUTTONUP:
      // mouseTaken is not asked here, so a press begun before the overlay took the mouse still
      // ends.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      input_.PointerUp(ToScreen(ev.button.x, ev.button.y));
      router_.PointerUp(ToScreen(ev.button.x, ev.button.y), 0);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.PointerMove(ToScreen(ev.motion.x, ev.motion.y));
      router_.PointerMove(ToScreen(ev.motion.x, ev.motion.y), 0);
      break;
    case SDL_MOUSEWHEEL:
      input_.AddScroll(Vec2(ev.wheel.preciseX, ev.wheel.preciseY));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(ev);
      break;
    default:
      break;
  }
}

void SdlInput::HandleFinger(const SDL_Event& ev) {
  // Finger positions are fractions of the window with y down: 0.25 in a drawable 1000 pixels high
  // becomes 750.
  const Vec2 p(ev.tfinger.x * drawW_, drawH_ - ev.tfinger.y * drawH_);
  if (ev.type == SDL_FINGERDOWN) {
    // Takes the lowest free id, starting at 1 because the mouse uses 0. With 1 and 2 down and 1
    // lifted, the next finger gets 1 again.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[ev.tfinger.fingerId] = id;
    if (primaryFinger_ < 0) {
      primaryFinger_ = ev.tfinger.fingerId;
      input_.PointerDown(p);
    }
    input_.SetTouchCount(static_cast<int>(fingers_.size()));
    router_.PointerDown(p, id);
    return;
  }
  auto it = fingers_.find(ev.tfinger.fingerId);
  if (it == fingers_.end()) return;
  if (ev.type == SDL_FINGERMOTION) {
    if (ev.tfinger.fingerId == primaryFinger_) input_.PointerMove(p);
    router_.PointerMove(p, it->second);
    return;
  }
  // The router is told before the erase, which invalidates the iterator holding the pointer id.
  router_.PointerUp(p, it->second);
  fingers_.erase(it);
  if (ev.tfinger.fingerId == primaryFinger_) {
    input_.PointerUp(p);
    // A finger that is still down does not take over; the next new touch becomes the primary one.
    primaryFinger_ = -1;
  }
  input_.SetTouchCount(static_cast<int>(fingers_.size()));
}

}  // namespace hc::app
