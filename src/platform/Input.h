#pragma once
// Input as the game reads it: the primary pointer (mouse button 0 or the first touch), the number
// of touches, keys held and pressed this frame, and the screen size. A front-end (or a test) feeds
// it before each frame; Engine::Step clears the per-frame edges at the end of the frame.
// Screen positions are pixels with the origin at the bottom left of the screen and y up.

#include <array>
#include <cstdint>

#include "platform/Math.h"

namespace hc {

enum class Key : uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Up,
  Down,
  Left,
  Right,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Period,  // typing decimals (the level editor's fields)
  Count
};

class Input {
 public:
  // ---- Read by the game.
  Vec2 pointerPosition() const { return pointer_; }
  // Pointer movement since the previous frame, in pixels.
  Vec2 pointerDelta() const { return pointer_ - framePointerStart_; }
  bool pointerHeld() const { return held_; }
  bool pointerDown() const { return down_; }  // went down this frame
  bool pointerUp() const { return up_; }      // was released this frame
  int touchCount() const { return touchCount_; }
  // Mouse-style access to the primary pointer (button 0 only).
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }

  bool GetKey(Key k) const { return keys_[Index(k)].held; }
  bool GetKeyDown(Key k) const { return keys_[Index(k)].down; }
  bool GetKeyUp(Key k) const { return keys_[Index(k)].up; }
  // Wheel or trackpad scroll this frame (y: away from the user is positive).
  Vec2 scrollDelta() const { return scroll_; }

  Vec2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // ---- Fed by the front-end or a test.
  void SetScreenSize(int width, int height);
  void PointerMove(const Vec2& position);
  void PointerDown(const Vec2& position);
  void PointerUp(const Vec2& position);
  void SetTouchCount(int count) { touchCount_ = count < 0 ? 0 : count; }
  void SetKey(Key k, bool held);
  void AddScroll(const Vec2& delta) { scroll_ += delta; }
  // Releases everything held (the window lost focus).
  void ReleaseAll();

  // Clears the per-frame edges (pressed / released this frame) at the end of a frame.
  void EndFrame();

 private:
  static size_t Index(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(Key::Count) ? i : 0;
  }
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  Vec2 pointer_{0.f};
  Vec2 framePointerStart_{0.f};
  Vec2 scroll_{0.f};
  bool held_ = false, down_ = false, up_ = false;
  int touchCount_ = 0;
  int width_ = 1280, height_ = 720;
};

}  // namespace hc
