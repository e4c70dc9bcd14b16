#pragma once
// Draws the scene with OpenGL 3.3: the frame's DrawList (gathered on the CPU: every visible
// MeshRenderer instanced by mesh, one draw call per mesh however many objects show it; stick figures
// posed in the vertex shader from shared blocks of bone matrices; blob shadows; particles and
// trails as billboards), a sky gradient and the ground.

#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/DrawList.h"
#include "platform/Math.h"
#include "platform/render/MeshData.h"

namespace hc {
class Scene;
class Camera;
}  // namespace hc

namespace hc::app {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  double prepareMs = 0;  // CPU time gathering the frame's draw data (DrawList::Build)
  int figures = 0, farFigures = 0, culled = 0, poseBlocks = 0;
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
  GpuMesh* MeshFor(const std::string& name);
  GpuMesh* CustomMesh(const std::shared_ptr<MeshData>& data);
  void Upload(GpuMesh& gm, const MeshData& data, const std::vector<Vec4>* tint, const std::vector<float>* bone);
  void DrawInstances(GpuMesh& gm, const DrawInstance* instances, size_t count);
  void Draw(const DrawBatch& batch);
  void DrawParticles(const ViewSetup& v);
  void DrawSky(const ViewSetup& v);
  void DropGoneMeshes();

  GLuint meshProgram_ = 0, particleProgram_ = 0, skyProgram_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint boneBuffer_ = 0, boneTexture_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, quadVbo_ = 0;
  GLuint skyVao_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<const MeshData*, std::pair<std::weak_ptr<MeshData>, GpuMesh>> custom_;
  DrawList list_;
  RenderStats stats_;
  uint64_t frames_ = 0;
  ViewSetup last_;
  GLuint scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
  int scaledW_ = 0, scaledH_ = 0;
};

}  // namespace hc::app
