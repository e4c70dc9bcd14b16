#pragma once
// A horizontal slider: pressing or dragging sets the value from the pointer's x in the rectangle.
// The value stays within [minValue, maxValue] (rounded with wholeNumbers); onValueChanged is raised
// when it changes.

#include "platform/Color.h"
#include "platform/Notification.h"
#include "platform/ui/UIElement.h"

namespace hc {

class UISlider : public UIElement {
 public:
  UISlider() { raycastTarget = true; }

  Notification<float> onValueChanged;
  bool interactable = true;
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  Color trackColor{0, 0, 0, 0.35f};
  Color fillColor = Color::FromBytes(255, 200, 61);
  Color handleColor = Colors::kWhite;

  float value() const { return value_; }
  // Clamped (and rounded) before it is stored.
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;

  bool wantsDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { FromPointer(e); }
  void OnDrag(const PointerEvent& e) override { FromPointer(e); }

 private:
  void FromPointer(const PointerEvent& e);
  float value_ = 0.f;
};

}  // namespace hc
