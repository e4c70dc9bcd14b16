#pragma once
// Sits on an explosion base: its one child is the effect, shaped as the bullet type that hit.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletExplosionBaseController : public BulletTypeBase {
 public:
  GameObject* GetBulletExplosion(int bulletType) { return ActivateTypeChild(bulletType); }

 protected:
  void ShapeChild(GameObject& child, int bulletType) override;
};

}  // namespace hc
