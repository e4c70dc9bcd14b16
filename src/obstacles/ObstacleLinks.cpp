/*
 * Keeps one shared set of links, built on first use; Reset() assigns into the same object.
 */
#include "obstacles/ObstacleLinks.h"

#include "army/ArmyLinks.h"

namespace hc {
namespace {

ObstacleLinks MakeDefaults() {
  ObstacleLinks l;
  l.getBullet = [](int type) -> GameObject* {
    // Looked up at each call, so an army link set later still counts.
    auto& get = ArmyLinks::Get().getBullet;
    return get ? get(type) : nullptr;
  };
  return l;
}

ObstacleLinks& Storage() {
  static ObstacleLinks links = MakeDefaults();
  return links;
}

}  // namespace

ObstacleLinks& ObstacleLinks::Get() { return Storage(); }
void ObstacleLinks::Reset() { Storage() = MakeDefaults(); }

}  // namespace hc
