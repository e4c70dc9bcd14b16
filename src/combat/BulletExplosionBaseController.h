#pragma once
// Sits on an explosion base: child number N is the explosion effect of bullet type N.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletExplosionBaseController : public BulletTypeBase {
 public:
  GameObject* GetBulletExplosion(int bulletType) { return ActivateTypeChild(bulletType); }
};

}  // namespace hc
