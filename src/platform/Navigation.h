#pragma once
// Navigation: placeholder of the navigation world; the frame calls Update after the Update pass.

namespace hc {

class NavigationWorld {
 public:
  // Moves every navigation agent by the frame's scaled delta.
  void Update(float dt);
};

}  // namespace hc
