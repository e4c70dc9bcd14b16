#pragma once
// Sits on a bullet base: child number N is the bullet of type N.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletBaseController : public BulletTypeBase {
 public:
  GameObject* GetBullet(int bulletType) { return ActivateTypeChild(bulletType); }
};

}  // namespace hc
