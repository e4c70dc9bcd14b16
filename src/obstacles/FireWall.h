#pragma once
// A row of fire guns: Fire() makes every FirewallGun among its children fire once. On a device with a
// keyboard the space key does the same.

#include "platform/Component.h"

namespace hc {

class FireWall : public Component {
 public:
  void Fire();

 protected:
  void Update() override;
};

}  // namespace hc
