#pragma once
// Draws the scene with OpenGL 3.3: every visible MeshRenderer, instanced by mesh (one draw call per
// generated mesh however many objects show it), stick figures posed in the vertex shader from
// their Animator, custom meshes, a sky gradient, the ground, blob shadows, particle effects and
// trails as billboards.

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshData.h"

namespace hc {
class Scene;
class Camera;
}  // namespace hc

namespace hc::app {

struct ViewSetup {
  Mat4 view{1.f};
  Mat4 projection{1.f};
  Vec3 eye{0.f};
  bool valid = false;
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  double prepareMs = 0;  // CPU time gathering the frame's draw data (instances, bones, particles)
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  bool Init(std::string* error);
  // Renders the scene into the current framebuffer of size (w, h). `view` overrides the main
  // camera when valid (the developer's fly camera).
  void Render(Scene& scene, int width, int height, const ViewSetup& override, double time);
  // Renders at `scale` of the size into an offscreen target and stretches it over the current
  // framebuffer (the quality setting's resolution scale); a scale of 1 renders directly.
  void RenderScaled(Scene& scene, int width, int height, float scale, const ViewSetup& override, double time);
  const RenderStats& stats() const { return stats_; }
  // The view last used (for labels and picking).
  const ViewSetup& lastView() const { return last_; }

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
  };

 private:
  struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 angles[3];
    Vec4 params;  // x: unlit, y: glossiness, z: skinned
  };
  GpuMesh* MeshFor(const std::string& name);
  GpuMesh* CustomMesh(const std::shared_ptr<MeshData>& data);
  void Upload(GpuMesh& gm, const MeshData& data, const std::vector<Vec4>* tint, const std::vector<float>* bone);
  void DrawBatch(GpuMesh& gm, const std::vector<Instance>& inst);
  void DrawParticles(Scene& scene, const ViewSetup& v, double time);
  void DrawSky(const ViewSetup& v);

  GLuint meshProgram_ = 0, particleProgram_ = 0, skyProgram_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint boneBuffer_ = 0, boneTexture_ = 0;
  std::vector<Vec4> bones_;
  GLuint particleVao_ = 0, particleVbo_ = 0, quadVbo_ = 0;
  GLuint skyVao_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<const MeshData*, std::pair<std::weak_ptr<MeshData>, GpuMesh>> custom_;
  std::map<std::string, std::vector<Instance>> opaque_;
  std::vector<std::pair<float, std::pair<GpuMesh*, Instance>>> transparent_;
  RenderStats stats_;
  ViewSetup last_;
  GLuint scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
  int scaledW_ = 0, scaledH_ = 0;
};

// The view of the scene's main camera for a screen size (invalid without a camera).
ViewSetup MainCameraView(int width, int height);

}  // namespace hc::app
