/*
 * Folds pointer and key events into held states and edges that last until EndFrame, so a press and
 * release within one frame shows both.
 */
#include "platform/Input.h"

namespace hc {

void Input::SetScreenSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

void Input::PointerMove(const Vec2& position) { pointer_ = position; }

void Input::PointerDown(const Vec2& position) {
  pointer_ = position;
  if (!held_) down_ = true;
  held_ = true;
  // Keeps a nonzero count that SetTouchCount already gave.
  if (touchCount_ == 0) touchCount_ = 1;
}

void Input::PointerUp(const Vec2& position) {
  pointer_ = position;
  if (held_) up_ = true;
  held_ = false;
  touchCount_ = 0;
}

void Input::SetKey(Key k, bool held) {
  KeyState& s = keys_[Index(k)];
  if (held && !s.held) s.down = true;
  if (!held && s.held) s.up = true;
  s.held = held;
}

void Input::ReleaseAll() {
  // Goes through SetKey so that each held key gets its up edge.
  for (size_t i = 0; i < keys_.size(); ++i) SetKey(static_cast<Key>(i), false);
  if (held_) PointerUp(pointer_);
}

void Input::EndFrame() {
  down_ = up_ = false;
  for (KeyState& s : keys_) s.down = s.up = false;
  scroll_ = Vec2(0.f);
  // The next frame's pointerDelta is measured from here.
  framePointerStart_ = pointer_;
}

}  // namespace hc
