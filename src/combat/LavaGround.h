#pragma once
// The burning ground patch a fire bullet leaves where it lands (tag "FireGround": enemies standing in
// it are hurt). It burns for a second at full size, shrinks away in 0.3 s and is then gone: back to
// the pool keeper when it came from there, destroyed otherwise.

#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace hc {

class LavaGround : public Component {
 public:
  // Made by the pool keeper from template `prefab`: it goes back there instead of being destroyed.
  void SetPooled(const std::string& prefab) { pooledPrefab_ = prefab; }
  bool burning() const { return burning_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Routine BurnRoutine();
  void BurntOut();

  Vec3 fullScale_{1.f};
  std::string pooledPrefab_;
  bool burning_ = false;
};

}  // namespace hc
