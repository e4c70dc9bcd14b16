#pragma once
// A spike hanging under a spike bridge. Once its body is let go (SpikeBridgeSystem) it falls; when it
// touches "Ground" it leaves a copy of smashParticle at its position and destroys itself. Roads whose
// ground has no collider are caught too: a falling spike that reaches the road's height (0) shatters
// there.

#include <string>

#include "platform/Component.h"

namespace hc {

class BridgeSpike : public Component {
 public:
  std::string smashParticle;
  float groundHeight = 0.f;

  // Shatters once: the effect, then the spike is destroyed at the end of the frame.
  void Shatter();
  bool isShattered() const { return shattered_; }

 protected:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void FixedUpdate() override;

 private:
  bool shattered_ = false;
};

}  // namespace hc
