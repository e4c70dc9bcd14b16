#pragma once
// What a bullet base and an explosion base share: a pooled object with one child that serves every
// bullet type. The base is handed out and returned as a unit; asked for another type than it last
// served, it reshapes its child to that type (mesh, collider, trail or effect) while the child is
// inactive. One child instead of one per type keeps the tens of thousands of bases a large crowd
// fires from small.

#include "platform/Component.h"

namespace hc {

class BulletTypeBase : public Component {
 public:
  // The child, shaped as type `bulletType` and activated; null for a type outside 0-12 or a base
  // without a child.
  GameObject* ActivateTypeChild(int bulletType);
  // The type the child was last shaped as (-1 before the first).
  int shapedType() const { return shapedType_; }

 protected:
  // Gives the (inactive) child the look and behaviour of `bulletType`.
  virtual void ShapeChild(GameObject& child, int bulletType) = 0;

 private:
  int shapedType_ = -1;
};

}  // namespace hc
