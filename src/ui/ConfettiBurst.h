#pragma once
// A burst of confetti over the whole screen: when its object is shown, pieces in the game's colours
// fall from above the top edge, drifting and fluttering, and are gone after a few seconds. Runs on
// real time and draws its own pieces from a private random sequence, so it never touches the run's
// random numbers.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class RectTransform;
class UIImage;

class ConfettiBurst : public Component {
 public:
  static constexpr int kPieces = 70;
  static constexpr float kSeconds = 4.f;

  bool isFalling() const { return elapsed_ < kSeconds; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    Ref<RectTransform> rect;
    Ref<UIImage> image;
    float x, y, vx, vy, phase, size;
  };
  float Next();
  std::vector<Piece> pieces_;
  float elapsed_ = kSeconds;
  uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace hc
