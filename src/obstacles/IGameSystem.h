#pragma once
// A dormant level system that something sets off: the crowd running into its trigger
// (SystemTrigger calls Activate on the system above it). Pits, fire walls and spike bridges start
// only from their floor buttons; their Activate does nothing. The metal ball system releases its
// ball.

namespace hc {

class IGameSystem {
 public:
  virtual ~IGameSystem() = default;
  virtual void Activate() = 0;
};

}  // namespace hc
