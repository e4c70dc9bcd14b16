#pragma once
// The start screen's colour button: "LEVEL n" with a lock until the configured level, then
// "COLORS"; hidden while the colour wheel is switched off remotely. Its first frame also starts the
// colour reminders.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIText;

class UIPanelStart : public Component {
 public:
  static inline Ref<UIPanelStart> Instance;

  Ref<GameObject> wheelButton, lockedImage;
  Ref<UIText> wheelButtonText;

  void ColorWheelButton();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool Reached() const;
};

}  // namespace hc
