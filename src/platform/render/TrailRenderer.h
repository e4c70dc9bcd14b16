#pragma once
// A fading ribbon behind a moving object (missiles, aircraft, thrown bombs). Records the object's
// position after every frame while emitting and keeps the points of the last `time` seconds.

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Listed.h"

namespace hc {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;  // seconds a point stays
  float width = 0.3f;
  Color color = Colors::kWhite;
  bool emitting = true;
  // Points further apart than this are recorded; closer ones replace the last point.
  float minVertexDistance = 0.1f;

  struct Point {
    Vec3 position;
    double time;
  };
  const std::vector<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }

 protected:
  void OnEnable() override {
    points_.clear();
    listed_.SetRunning(true);
  }
  void OnDisable() override { listed_.SetRunning(false); }
  void LateUpdate() override;

 private:
  // Oldest first. A short history, so dropping the oldest shifts the rest down; the list keeps its
  // room, so a pooled trail that comes back allocates nothing.
  std::vector<Point> points_;
  Listed<TrailRenderer> listed_{this};  // the renderer visits the running ones (the pools hold thousands)
};

}  // namespace hc
