/*
 * Routes pointer presses, drags and releases to widgets, working from a fresh LayoutUI result for
 * each lookup. PointerDown picks the widget and stores it in pointers_ under the pointer id;
 * PointerMove and PointerUp then go to that stored widget, wherever the pointer has travelled
 * since. A press raises the widget's pressCount_, and PointerUp or CancelAll lowers it again. A
 * handler may destroy the widget, so the stored Ref is read again before the next handler is
 * called.
 */
#include "platform/ui/UIEventRouter.h"

#include "platform/Scene.h"
#include "platform/ui/UIJoystick.h"

namespace hc {
namespace {
bool Blocked(const UILayoutItem& item) {
  return item.canvas && (!item.canvas->interactable || item.canvas->alpha <= 0.f);
}
}  // namespace

UIEventRouter::UIEventRouter(Scene& scene, Vec2 screenSize) : scene_(scene), screen_(screenSize) {}

UIElement* UIEventRouter::HitTest(const Vec2& position) const {
  const std::vector<UILayoutItem> items = LayoutUI(scene_, screen_);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // A skipped widget does not end the search: the pointer falls through to whatever lies below
    // it.
    if (!it->element->raycastTarget || Blocked(*it)) continue;
    if (it->rect.Contains(position)) return it->element;
  }
  return nullptr;
}

std::vector<UIElement*> UIEventRouter::TapTargets() const {
  const std::vector<UILayoutItem> items = LayoutUI(scene_, screen_);
  std::vector<UIElement*> out;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->element->raycastTarget || Blocked(*it)) continue;
    const UIRect& r = it->rect;
    if (r.max.x <= 0.f || r.max.y <= 0.f || r.min.x >= screen_.x || r.min.y >= screen_.y || !r.Contains(r.center()))
      continue;  // off screen or shrunk to nothing
    out.push_back(it->element);
  }
  return out;
}

bool UIEventRouter::TapPoint(const UIElement& target, Vec2& point, float u, float v) const {
  UIRect rect;
  float scale = 1.f;
  if (!FindRect(&target, rect, scale)) return false;
  // For a rectangle at (100, 200) of size (80, 40), the middle is (140, 220), and u = 0.25, v =
  // 0.5 gives (120, 220).
  for (const Vec2 p : {rect.center(), rect.min + rect.size() * Vec2(u, v)}) {
    if (HitTest(p) == &target) {
      point = p;
      return true;
    }
  }
  return false;
}

bool UIEventRouter::FindRect(const UIElement* e, UIRect& rect, float& scale) const {
  for (const UILayoutItem& item : LayoutUI(scene_, screen_))
    if (item.element == e) {
      rect = item.rect;
      scale = item.scale;
      return true;
    }
  return false;
}

PointerEvent UIEventRouter::MakeEvent(const PointerState& s, const Vec2& position, int id, const Vec2& delta) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = s.pressPosition;
  e.screenSize = screen_;
  // If the widget is gone or not laid out, rect and scale keep the defaults of PointerEvent.
  if (UIElement* el = s.pressed.Get()) FindRect(el, e.rect, e.scale);
  return e;
}

bool UIEventRouter::PointerDown(const Vec2& position, int pointerId) {
  // Ending the old press first keeps pressCount_ balanced, since the entry is about to be
  // overwritten.
  if (pointers_.count(pointerId)) PointerUp(position, pointerId);  // a lost release
  UIElement* hit = HitTest(position);
  // A miss stores nothing, so later moves and the release of this pointer also return false and
  // stay with the game.
  if (!hit) return false;
  PointerState& s = pointers_[pointerId];
  s.pressed.Reset(hit);
  s.pressPosition = s.lastPosition = position;
  s.dragging = false;
  ++hit->pressCount_;
  hit->OnPointerDown(MakeEvent(s, position, pointerId, Vec2(0.f)));
  return true;
}

bool UIEventRouter::PointerMove(const Vec2& position, int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  PointerState& s = it->second;
  UIElement* el = s.pressed.Get();
  const Vec2 delta = position - s.lastPosition;
  if (!el || !el->isActiveAndEnabled()) {
    // Travel made while the widget is inactive is used up here, so it does not arrive as one jump
    // later.
    s.lastPosition = position;
    return el != nullptr;
  }
  if (el->wantsDrag()) {
    // With a threshold of 10 and straight steps of 4 pixels, the drag begins on the third move, 12
    // from the press, and the first OnDrag carries a delta of 12.
    if (!s.dragging && delta != Vec2(0.f) && glm::length(position - s.pressPosition) >= el->dragThreshold()) {
      s.dragging = true;
      el->OnBeginDrag(MakeEvent(s, position, pointerId, Vec2(0.f)));
    }
    if (s.dragging && delta != Vec2(0.f)) {
      s.lastPosition = position;
      if (UIElement* still = s.pressed.Get()) still->OnDrag(MakeEvent(s, position, pointerId, delta));
      return true;
    }
    // Until the drag begins the pointer's travel is kept: the first drag event carries all of it
    // from the press, so a drag moves as far in many small steps (a fast display) as in a few.
    if (!s.dragging) return true;
  }
  s.lastPosition = position;
  return true;
}

bool UIEventRouter::PointerUp(const Vec2& position, int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  PointerState s = it->second;
  // The entry goes before any handler runs, so a handler that presses or cancels pointers cannot
  // disturb this release; the copy in s carries on.
  pointers_.erase(it);
  UIElement* el = s.pressed.Get();
  if (!el) return true;
  if (el->pressCount_ > 0) --el->pressCount_;
  if (!el->isActiveAndEnabled()) return true;
  // The release point may carry the drag's last movement.
  if (position != s.lastPosition && el->wantsDrag()) {
    // A quick flick may have no move events: pressed at x = 100 and released at 160 with a
    // threshold of 10, it still gets a begin, a drag of 60 and an end.
    if (!s.dragging && glm::length(position - s.pressPosition) >= el->dragThreshold()) {
      s.dragging = true;
      el->OnBeginDrag(MakeEvent(s, position, pointerId, Vec2(0.f)));
    }
    if (s.dragging)
      if (UIElement* still = s.pressed.Get())
        still->OnDrag(MakeEvent(s, position, pointerId, position - s.lastPosition));
    s.lastPosition = position;
  }
  el = s.pressed.Get();
  if (!el) return true;
  const PointerEvent e = MakeEvent(s, position, pointerId, Vec2(0.f));
  el->OnPointerUp(e);
  // A drag ends without a click. Otherwise the hit test is run again after OnPointerUp, so a
  // widget that was covered or moved meanwhile is not clicked.
  if (s.dragging) {
    if (UIElement* still = s.pressed.Get()) still->OnEndDrag(e);
  } else if (UIElement* still = s.pressed.Get(); still && HitTest(position) == still) {
    still->OnPointerClick(e);
  }
  return true;
}

void UIEventRouter::CancelAll() {
  std::map<int, PointerState> held;
  // Emptying pointers_ first means a press started by a handler is kept for later and not ended by
  // this loop.
  held.swap(pointers_);
  for (auto& [id, s] : held) {
    UIElement* el = s.pressed.Get();
    if (!el) continue;
    if (el->pressCount_ > 0) --el->pressCount_;
    const PointerEvent e = MakeEvent(s, s.lastPosition, id, Vec2(0.f));
    el->OnPointerUp(e);
    if (s.dragging)
      if (UIElement* still = s.pressed.Get()) still->OnEndDrag(e);
  }
}

bool UIEventRouter::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed.Get() != nullptr;
}

void UIEventRouter::UpdateLayout() {
  for (const UILayoutItem& item : LayoutUI(scene_, screen_))
    if (auto* j = dynamic_cast<UIJoystick*>(item.element)) j->SetLayout(item.rect, item.scale);
}

}  // namespace hc
