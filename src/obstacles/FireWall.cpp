/*
 * Fires a group of guns together, looking them up at each call so guns added at run time are
 * included.
 */
#include "obstacles/FireWall.h"

#include "obstacles/FirewallGun.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace hc {

void FireWall::Fire() {
  for (FirewallGun* gun : gameObject().GetComponentsInChildren<FirewallGun>()) gun->Fire();
}

void FireWall::Update() {
  if (Engine::Get().input().GetKeyDown(Key::Space)) Fire();
}

}  // namespace hc
