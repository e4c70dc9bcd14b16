#pragma once
// What a bullet base and an explosion base share: a pooled object whose child number N belongs to
// bullet type N. The base is handed out and returned as a unit; one child is in use at a time.

#include "platform/Component.h"

namespace hc {

class BulletTypeBase : public Component {
 public:
  // Activates child number `bulletType` and returns it; null when the base has no such child.
  GameObject* ActivateTypeChild(int bulletType);
};

}  // namespace hc
