#pragma once
// The colour screen's slot buttons: refreshes them all from the stored lists.

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class ColorButton;

class ColorPanel : public Component {
 public:
  static inline Ref<ColorPanel> Instance;

  std::vector<Ref<ColorButton>> colorButtonList;

  void SetColorButtons();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hc
