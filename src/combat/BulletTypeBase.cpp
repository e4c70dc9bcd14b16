#include "combat/BulletTypeBase.h"

#include "combat/BulletKinds.h"

namespace hc {

GameObject* BulletTypeBase::ActivateTypeChild(int bulletType) {
  if (!IsBulletType(bulletType)) return nullptr;
  Transform* child = transform().GetChild(0);
  if (!child) return nullptr;
  GameObject& go = child->gameObject();
  if (bulletType != shapedType_) {
    if (go.activeSelf()) go.SetActive(false);  // shaped while inactive, so it enables as the new type
    ShapeChild(go, bulletType);
    shapedType_ = bulletType;
  }
  go.SetActive(true);
  return &go;
}

}  // namespace hc
