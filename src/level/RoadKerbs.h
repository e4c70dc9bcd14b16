#pragma once
// Red and white kerbs along both edges of the road, bends included: built from the road's mesh
// whenever RoadMeshBuilder rebuilds it, as two child objects (one per colour) drawn with their own
// meshes. Sits on the road template beside RoadSurface.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/RoadMesh.h"
#include "platform/render/MeshData.h"

namespace hc {

class RoadKerbs : public Component {
 public:
  static constexpr float kWidth = 0.55f;         // outwards from the road's edge
  static constexpr float kHeight = 0.12f;        // above the road's surface
  static constexpr float kSegmentLength = 1.6f;  // one red or white block along the edge
  static constexpr float kPieceLength = 0.8f;    // straight pieces a block bends in

  // The kerb blocks of one colour (`white`: the odd blocks, else the even ones) along both top
  // edges of `road` (a mesh built by BuildRoadMesh), in the road's space.
  static MeshData Build(const RoadMesh& road, bool white);

 protected:
  void LateUpdate() override;

 private:
  void Sync();
  Ref<GameObject> red_, white_;
  std::shared_ptr<MeshData> redMesh_, whiteMesh_;
  uint64_t syncedVersion_ = 0;
};

}  // namespace hc
