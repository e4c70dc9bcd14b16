#include "platform/Physics.h"

namespace hc {

void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverContacts() {}

}  // namespace hc
