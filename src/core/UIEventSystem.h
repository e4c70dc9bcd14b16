#pragma once
// The interface's input event settings: the front-end routes pointer and key events to widgets
// with these values. The session flow creates one when the scene has none.

#include <string>

#include "platform/Component.h"

namespace hc {

class UIEventSystem : public Component {
 public:
  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.f;
  float repeatDelay = 0.5f;
};

}  // namespace hc
