/*
 * Subscribes to the drag surface on its own object while enabled and turns its events into crowd
 * steering requests. A drag is divided by the screen size, so the same share of the screen steers
 * equally at any resolution. Both handlers look the crowd up per event and do nothing while there
 * is none.
 */
#include "army/TouchPanel.h"

#include "army/CharacterParent.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/UIDragSurface.h"

namespace hc {

// A 108 pixel drag on a 1080 pixel wide screen gives 0.1; the check on each axis avoids a division
// by zero.
Vec2 TouchPanel::DragToRequest(const Vec2& d, const Vec2& screen) {
  return Vec2(screen.x > 0 ? d.x / screen.x : 0.f, screen.y > 0 ? d.y / screen.y : 0.f);
}

void TouchPanel::OnEnable() {
  if (UIDragSurface* surface = GetComponent<UIDragSurface>()) {
    dragToken_ = surface->onDrag.Subscribe([this](const PointerEvent& e) { OnDrag(e); });
    upToken_ = surface->onPointerUp.Subscribe([this](const PointerEvent& e) { OnPointerUp(e); });
  }
}

// Uses the tokens kept by OnEnable; the subscribed lambdas capture this, so they must not outlive
// the enabled period.
void TouchPanel::OnDisable() {
  if (UIDragSurface* surface = GetComponent<UIDragSurface>()) {
    surface->onDrag.Unsubscribe(dragToken_);
    surface->onPointerUp.Unsubscribe(upToken_);
  }
}

void TouchPanel::OnDrag(const PointerEvent& e) {
  // The event's screen size is the one the pointer was measured on; the input's is the fallback.
  Vec2 screen = e.screenSize;
  if (screen.x <= 0 || screen.y <= 0) screen = Engine::Get().input().screenSize();
  const Vec2 r = DragToRequest(e.delta, screen);
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(r.x, r.y);
}

void TouchPanel::OnPointerUp(const PointerEvent&) {
  if (CharacterParent* crowd = CharacterParent::instance.Get()) crowd->SetHorizontalMovement(0.f, 0.f);
}

}  // namespace hc
