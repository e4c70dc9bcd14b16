#pragma once
// Sits on a pooled bullet: shapes it as the type each shot asks for.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletBaseController : public BulletTypeBase {
 public:
  // Flat sprite bullets (small devices) instead of meshes.
  bool sprite = false;

  GameObject* GetBullet(int bulletType) { return ActivateAs(bulletType); }

 protected:
  bool Shape(GameObject& go, int bulletType) override;
};

}  // namespace hc
