#pragma once
// Shows the current phase's own set of objects of the base and hides the ones of every phase.

#include <vector>

#include "idle/IdleMap.h"
#include "idle/MapObjects.h"
#include "platform/Component.h"

namespace hc {

class PlayerMapController : public Component {
 public:
  std::vector<Ref<GameObject>> lvlObjects;
  std::vector<MapObjects> mapObjects;

  void Show(const IdleMap& map);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t token_ = 0;
};

}  // namespace hc
