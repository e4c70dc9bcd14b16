#pragma once
// Physics: placeholder of the physics world; the frame calls Step then DeliverContacts once per
// physics step.

namespace hc {

class PhysicsWorld {
 public:
  // Syncs moved objects into the simulation and advances it by dt.
  void Step(float dt);
  // Delivers the trigger enter / stay / exit and collision hooks recorded by the last step.
  void DeliverContacts();
};

}  // namespace hc
