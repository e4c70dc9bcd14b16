#pragma once
// Turns raw pointer input (down / move / up in screen pixels, origin bottom left, per pointer id)
// into widget events: the topmost raycast-target widget under a pointer that goes down receives
// it; moving a held pointer drags widgets that want drags; releasing it over the widget it went
// down on (with no drag) clicks. Independent of any window, so tests drive it directly.

#include <map>
#include <vector>

#include "platform/Object.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIElement.h"

namespace hc {

class Scene;

class UIEventRouter {
 public:
  explicit UIEventRouter(Scene& scene, Vec2 screenSize = {1280.f, 720.f});

  void SetScreenSize(const Vec2& size) { screen_ = size; }
  const Vec2& screenSize() const { return screen_; }

  // Each returns true when a widget took the pointer (the game may then ignore it).
  bool PointerDown(const Vec2& position, int pointerId = 0);
  bool PointerMove(const Vec2& position, int pointerId = 0);
  bool PointerUp(const Vec2& position, int pointerId = 0);
  // Ends every held pointer without a click (focus lost, scene change).
  void CancelAll();

  // Topmost raycast target at a point, or null.
  UIElement* HitTest(const Vec2& position) const;
  // Every widget a pointer can reach now (a raycast target on a canvas that takes input), topmost
  // first: what a player could press on this screen, whatever the screen is.
  std::vector<UIElement*> TapTargets() const;
  // A point of `target`'s rectangle where a pointer reaches it (its middle when uncovered, else
  // the point at (u, v) in [0, 1) across it, when that one reaches it); false when none does.
  bool TapPoint(const UIElement& target, Vec2& point, float u, float v) const;
  // A pointer went down on a widget and is still held.
  bool IsPointerOverUI(int pointerId = 0) const;
  // Joysticks get their idle base placed once per frame through this (the front-end calls it).
  void UpdateLayout();

 private:
  struct PointerState {
    Ref<UIElement> pressed;
    Vec2 pressPosition{0.f};
    Vec2 lastPosition{0.f};
    bool dragging = false;
  };
  PointerEvent MakeEvent(const PointerState& s, const Vec2& position, int id, const Vec2& delta) const;
  bool FindRect(const UIElement* e, UIRect& rect, float& scale) const;

  Scene& scene_;
  Vec2 screen_;
  std::map<int, PointerState> pointers_;
};

}  // namespace hc
