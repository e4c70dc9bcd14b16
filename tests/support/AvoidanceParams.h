#pragma once
// Avoidance settings for crowd tests: the crowds' own weights (nav/Crowd.cpp) with a chosen
// adaptive pattern.

#include <DetourObstacleAvoidance.h>

#include <cstring>

namespace hc::test {

inline dtObstacleAvoidanceParams AvoidancePattern(unsigned char divs, unsigned char rings, unsigned char depth) {
  dtObstacleAvoidanceParams p;
  std::memset(&p, 0, sizeof(p));
  p.velBias = 0.4f;
  p.weightDesVel = 2.f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 1.f;
  p.gridSize = 33;
  p.adaptiveDivs = divs;
  p.adaptiveRings = rings;
  p.adaptiveDepth = depth;
  return p;
}

}  // namespace hc::test
