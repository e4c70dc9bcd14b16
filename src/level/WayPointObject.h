#pragma once
// A road marker placed by hand (the level editor's waypoints): a level captured from a scene takes
// its road through the markers' world positions.

#include "platform/Component.h"

namespace hc {

class WayPointObject : public Component {};

}  // namespace hc
