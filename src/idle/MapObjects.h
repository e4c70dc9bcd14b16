#pragma once
// The objects one phase of the base shows (PlayerMapController switches between these sets).

#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace hc {

struct MapObjects {
  std::vector<Ref<GameObject>> objects;
};

}  // namespace hc
