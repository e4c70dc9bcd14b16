#pragma once
// Sits on a bullet base: its one child is the bullet, shaped as the type each shot asks for.

#include "combat/BulletTypeBase.h"

namespace hc {

class BulletBaseController : public BulletTypeBase {
 public:
  // Flat sprite bullets (small devices) instead of meshes.
  bool sprite = false;

  GameObject* GetBullet(int bulletType) { return ActivateTypeChild(bulletType); }

 protected:
  void ShapeChild(GameObject& child, int bulletType) override;
};

}  // namespace hc
