#include "platform/Navigation.h"

namespace hc {

void NavigationWorld::Update(float) {}

}  // namespace hc
