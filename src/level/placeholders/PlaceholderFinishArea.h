#pragma once
// Stands in for the finish area until the finish system arrives: hands its standing places and the
// enemies' target to the level controller when enabled, and sits on the ground in levels built from
// records.

#include "platform/Component.h"

namespace hc {

class PlaceholderFinishArea : public Component {
 public:
  void LoadData();

 protected:
  void OnEnable() override { LoadData(); }
  void Start() override;
};

}  // namespace hc
