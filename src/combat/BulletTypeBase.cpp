#include "combat/BulletTypeBase.h"

namespace hc {

GameObject* BulletTypeBase::ActivateTypeChild(int bulletType) {
  if (bulletType < 0) return nullptr;
  Transform* child = transform().GetChild(static_cast<size_t>(bulletType));
  if (!child) return nullptr;
  GameObject& go = child->gameObject();
  go.SetActive(true);
  return &go;
}

}  // namespace hc
