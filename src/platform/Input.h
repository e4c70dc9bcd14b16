#pragma once
// Input: placeholder of the pointer and keyboard state the front-ends fill before each frame.

namespace hc {

class Input {
 public:
  // Clears the per-frame edges (pressed / released this frame) at the end of a frame.
  void EndFrame();
};

}  // namespace hc
