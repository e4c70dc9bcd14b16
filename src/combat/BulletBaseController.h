#pragma once
// Sits on a bullet base: a pooled object whose child number N is the bullet of type N. The base is
// handed out and returned as a unit; one child is in use at a time.

#include "platform/Component.h"

namespace hc {

class BulletBaseController : public Component {
 public:
  // Activates child number `bulletType` and returns it; null when the base has no such child.
  GameObject* GetBullet(int bulletType);
};

}  // namespace hc
