#pragma once
// One road piece of the level being edited: which piece of the road list it is, which way it runs
// and how long it is (resizing changes the list; the scene is rebuilt from it).

#include "level/LevelItemScript.h"
#include "platform/Component.h"

namespace hc {

class PanelController : public Component, public IEditorPlane {
 public:
  int index = 0;
  bool IsVertical = true;  // runs along Z
  float length = 0.f;      // 0 for a bend
};

}  // namespace hc
