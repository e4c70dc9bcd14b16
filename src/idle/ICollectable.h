#pragma once
// Something the avatar picks up by touching it.

namespace hc {

class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect() = 0;
};

}  // namespace hc
