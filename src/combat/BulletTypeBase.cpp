#include "combat/BulletTypeBase.h"

#include "combat/BulletKinds.h"

namespace hc {

GameObject* BulletTypeBase::ActivateAs(int bulletType) {
  if (!IsBulletType(bulletType)) return nullptr;
  GameObject& go = gameObject();
  if (bulletType != shapedType_) {
    if (go.activeSelf()) go.SetActive(false);  // shaped while inactive, so it enables as the new type
    if (!Shape(go, bulletType)) return nullptr;
    shapedType_ = bulletType;
  }
  go.SetActive(true);
  return &go;
}

}  // namespace hc
