#pragma once
// Sits on an explosion base: a pooled object whose child number N is the explosion effect of bullet
// type N. Handed out and returned as a unit; one child is shown at a time.

#include "platform/Component.h"

namespace hc {

class BulletExplosionBaseController : public Component {
 public:
  // Activates child number `bulletType` and returns it; null when the base has no such child.
  GameObject* GetBulletExplosion(int bulletType);
};

}  // namespace hc
