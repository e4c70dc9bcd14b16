#pragma once
// Sits on a pooled explosion effect: shapes it as the bullet type that hit.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletExplosionBaseController : public BulletTypeBase {
 public:
  GameObject* GetBulletExplosion(int bulletType) { return ActivateAs(bulletType); }

 protected:
  bool Shape(GameObject& go, int bulletType) override;
};

}  // namespace hc
