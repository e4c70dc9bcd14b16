#pragma once
// What a pooled bullet and a pooled explosion effect share: an object that serves every bullet type,
// handed out and returned as a unit. Asked for another type than it last served, it reshapes itself
// to that type (mesh, collider, trail or effect) while it is inactive. One object instead of one per
// type keeps the tens of thousands of bases a large crowd fires from small.

#include "platform/Component.h"

namespace hc {

class BulletTypeBase : public Component {
 public:
  // Its object, shaped as type `bulletType` and activated; null for a type outside 0-12 or an object
  // that lacks the parts of one (a broken template).
  GameObject* ActivateAs(int bulletType);
  // The type the object was last shaped as (-1 before the first).
  int shapedType() const { return shapedType_; }

 protected:
  // Gives the (inactive) object the look and behaviour of `bulletType`; false when it lacks a part.
  virtual bool Shape(GameObject& go, int bulletType) = 0;

 private:
  int shapedType_ = -1;
};

}  // namespace hc
