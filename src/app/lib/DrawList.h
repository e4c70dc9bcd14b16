#pragma once
// What the window draws in a frame, gathered from the scene on the CPU, with no graphics calls:
// every visible MeshRenderer as an instance of its mesh's batch (one draw call per mesh however
// many objects show it), the stick figures' bone matrices, the blob shadows and the particles.
//
// How it stays cheap with a crowd of thousands:
//  - Instances are 64-byte records (the model matrix's three rows, colour and shading in bytes)
//    written straight into each batch's array, which keeps its memory from frame to frame.
//  - Objects outside the view are dropped before anything else is worked out for them.
//  - Figures far from the camera take the lighter mesh of their look (`kFarFigureDistance`); their
//    shadows end further out (`kShadowDistance`).
//  - Figures in the same pose share one block of bone matrices: looping poses (running, firing,
//    idle...) are taken at one clock for every figure (SharedPoseOf) and the per-figure stagger (the
//    animator's cycle offset) is rounded to 1/64 of a cycle, so a crowd of thousands needs a few
//    hundred blocks, not one per soldier. One-off poses (dying, throwing) share by their own time.
//  - A frame walks the renderers' draw records (MeshDrawRecord: one dense array of what each
//    running renderer shows, refreshed when the renderer changes), fetching each record's world
//    matrix and animator well ahead; the renderers themselves stay where they are. A record's batch
//    is found by its mesh's id in a table; a stick figure's batch knows its far batch.
// A bullet look, an enemy or a soldier look is just a mesh name: each mesh in use is one batch,
// whatever colours its instances carry.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshData.h"

namespace hc {
class Scene;
class Animator;
class MeshRenderer;
struct MeshDrawRecord;
struct Color;
}  // namespace hc

namespace hc::app {

struct ViewSetup {
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Vec3 eye{0.f};
  bool valid = false;
};

// The view of the scene's main camera for a screen size (a fixed view over the origin without one).
ViewSetup MainCameraView(int width, int height);

// One instance as the vertex shader reads it.
struct DrawInstance {
  Vec4 rows[3];         // the model matrix's first three rows (the fourth is 0 0 0 1)
  uint8_t color[4];     // RGBA
  uint8_t shading[4];   // unlit, glossiness, skinned, soft disc; each 0 or 255 (glossiness 0-255)
  float boneBlock = 0;  // a skinned figure's block in the bone rows
  float spare = 0;
};
static_assert(sizeof(DrawInstance) == 64, "the vertex layout reads 64-byte instances");

struct DrawBatch {
  std::string mesh;                  // a generated mesh's name; empty for own geometry
  std::shared_ptr<MeshData> custom;  // own geometry (held for the frame)
  bool transparent = false;
  bool skinned = false;  // stick figures: posed by their bone block
  std::vector<DrawInstance> instances;
  // Culling bounds of the mesh in its own space.
  Vec3 center{0.f};
  float radius = 1.f;
  // Transparent batches: the farthest instance, to draw far batches first.
  float farthest = 0;
  DrawBatch* far = nullptr;  // a stick figure's lighter mesh for far figures
};

struct DrawCounts {
  int renderers = 0;   // visible mesh renderers looked at
  int culled = 0;      // of those, outside the view
  int figures = 0;     // stick figures drawn
  int farFigures = 0;  // of those, with the far mesh
  int poseBlocks = 0;  // blocks of bone matrices
  int particles = 0;
  int sorts = 0;  // the records put back in the order of their objects in memory
};

class DrawList {
 public:
  static constexpr float kFarFigureDistance = 18.f;
  static constexpr float kShadowDistance = 60.f;
  static constexpr int kPhaseSteps = 64;

  DrawList();
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  struct Settings {
    bool shadows = true;    // blob shadows under figures
    bool particles = true;  // particle effects and trails
    bool cull = true;
  };
  // Gathers the frame: `time` is the game's clock (trails fade by it, looping poses are taken at it).
  void Build(Scene& scene, const ViewSetup& view, const Settings& settings, double time);

  // The batches with instances this frame, opaque ones in a stable order, transparent ones far first
  // (each sorted far to near inside).
  const std::vector<DrawBatch*>& opaque() const { return opaque_; }
  const std::vector<DrawBatch*>& transparent() const { return transparent_; }
  const DrawBatch& shadows() const { return shadows_; }
  // Bone rows: kBoneCount matrices of three rows each per block.
  const std::vector<Vec4>& bones() const { return bones_; }
  struct Particle {
    Vec4 posSize;
    Vec4 color;
  };
  // Far ones first.
  const std::vector<Particle>& particles() const { return particles_; }
  const DrawCounts& counts() const { return counts_; }
  // Draw calls the frame needs for its meshes, shadows and particles (the window adds its sky and
  // ground).
  int drawCalls() const;

  // Pieces of own geometry whose bounds are remembered (those of pieces gone are forgotten in time).
  size_t rememberedMeshes() const { return customBounds_.size(); }

  // The name of the disc mesh the shadows use.
  static const char* ShadowDiscMesh();

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };
  using NamedBatches = std::unordered_map<std::string, std::unique_ptr<DrawBatch>, NameHash, NameEqual>;
  // The shared poses of the frame: an open-addressed table cleared by its stamp.
  struct PoseSlot {
    uint64_t a = 0, b = 0;
    uint32_t stamp = 0;
    uint32_t block = 0;
  };

  DrawBatch* NewBatch();  // owned by the caller, listed in all_
  DrawBatch* Named(NamedBatches& table, std::string_view name, bool transparent);
  DrawBatch* ById(uint32_t meshId, bool transparent);
  DrawBatch* Custom(const std::shared_ptr<MeshData>& data, bool transparent);
  void Add(const MeshDrawRecord& record, const MeshRenderer& r, DrawBatch* b, const Color& color);
  // The block of bone matrices for the animator's pose (the rest pose without one).
  float PoseBlock(const Animator* animator);
  void GrowPoseTable();
  void GatherParticles(Scene& scene, const ViewSetup& view, double time);

  NamedBatches opaqueNamed_, transparentNamed_;
  std::vector<DrawBatch*> byId_[2];  // the named batches by mesh id, opaque and transparent
  std::vector<DrawBatch*> all_;
  std::vector<std::unique_ptr<DrawBatch>> customBatches_;  // reused from frame to frame
  size_t customUsed_ = 0;
  std::unordered_map<const MeshData*, DrawBatch*> customThisFrame_[2];
  struct Bounds {
    std::weak_ptr<MeshData> data;
    uint32_t version = 0;
    Vec3 center{0.f};
    float radius = 0;
  };
  std::unordered_map<const MeshData*, Bounds> customBounds_;
  std::vector<DrawBatch*> opaque_, transparent_;
  DrawBatch shadows_;
  std::vector<PoseSlot> poseSlots_ = std::vector<PoseSlot>(1024);
  uint32_t poseStamp_ = 0;
  // Per frame: the frustum, the eye, the settings and the poses' clock.
  struct FrameView;
  const FrameView* frame_ = nullptr;
  std::vector<Vec4> bones_;
  std::vector<Particle> particles_;
  std::vector<std::pair<float, uint32_t>> particleOrder_;
  std::vector<uint32_t> particleBuckets_;
  std::vector<Particle> particleScratch_;
  DrawCounts counts_;
  size_t farSteps_ = 0;  // steps of the last walk over the records that jumped far in memory
};

}  // namespace hc::app
