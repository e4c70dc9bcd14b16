/*
 * Turns a scene into OpenGL draw calls. Init builds the shader programs and shared buffers and
 * must succeed before anything is drawn, since each mesh's vertex array refers to the shared
 * instance buffer. Render has the DrawList gather the frame, uploads the bone matrices, then draws
 * opaque batches, shadows, transparent batches and particles in that order, because the later ones
 * blend over the earlier. Meshes reach the GPU on first use, cached by name or, for custom
 * geometry, by address and version. RenderScaled wraps Render with a smaller offscreen target.
 */
#include "app/window/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/lib/ProceduralMeshes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QualitySettings.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace hc::app {
namespace {

// Serves plain and skinned meshes alike; iShading.z decides per instance. A bone block holds 11
// bones of three texels each, so bone 4 of block 2 starts at texel (2 * 11 + 4) * 3 = 78. The
// tint's alpha chooses between the instance colour (0) and the vertex's own colour (1). Matrices
// arrive as rows, so each coordinate is one dot product. Attribute locations must match those set
// in Upload.
const char* kMeshVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aTint;
layout(location=3) in float aBone;
layout(location=4) in vec4 iRow0;  // the model matrix's rows
layout(location=5) in vec4 iRow1;
layout(location=6) in vec4 iRow2;
layout(location=7) in vec4 iColor;
layout(location=8) in vec4 iShading;  // unlit, glossiness, skinned, soft disc
layout(location=9) in float iBones;   // a skinned figure's block of bone matrices
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
flat out vec2 vParams;
flat out float vSoft;
out vec2 vLocal;

uniform samplerBuffer uBones;  // three rows of each figure's bone matrices

void main() {
  vec3 p = aPos;
  vec3 n = aNormal;
  if (iShading.z > 0.5) {
    int base = (int(iBones + 0.5) * 11 + int(aBone + 0.5)) * 3;
    vec4 r0 = texelFetch(uBones, base), r1 = texelFetch(uBones, base + 1), r2 = texelFetch(uBones, base + 2);
    vec4 hp = vec4(aPos, 1.0);
    p = vec3(dot(r0, hp), dot(r1, hp), dot(r2, hp));
    n = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
  }
  vec4 hw = vec4(p, 1.0);
  vec3 world = vec3(dot(iRow0, hw), dot(iRow1, hw), dot(iRow2, hw));
  vWorld = world;
  vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
  vColor = vec4(mix(iColor.rgb, aTint.rgb, aTint.a), mix(iColor.a, 1.0, aTint.a));
  vParams = iShading.xy;
  vSoft = iShading.w;
  vLocal = aPos.xz;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Unlit surfaces return early and so get neither lighting nor fog. The soft disc measures distance
// in the mesh's own xz plane: full strength up to 0.12, gone at 0.5. Normals of back faces are
// flipped so that surfaces drawn without culling are lit from the side being seen. Fog blends
// towards the horizon colour; with limits 90 and 260, a point 175 away is half fogged.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
flat in vec2 vParams;
flat in float vSoft;
in vec2 vLocal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec2 uFog;
out vec4 frag;
void main() {
  if (vParams.x > 0.5) {
    // A soft disc (the figures' shadows): dense in the middle, fading out to its rim.
    float a = vSoft > 0.5 ? vColor.a * (1.0 - smoothstep(0.12, 0.5, length(vLocal))) : vColor.a;
    frag = vec4(vColor.rgb, a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 L = normalize(-uLightDir);
  vec3 V = normalize(uEye - vWorld);
  float diff = max(dot(n, L), 0.0);
  float hemi = 0.5 + 0.5 * n.y;
  vec3 amb = uAmbient * mix(vec3(0.75, 0.72, 0.7), uSky * 0.6 + vec3(0.45), hemi);
  vec3 c = vColor.rgb * (amb + diff * uLightColor * (1.0 - uAmbient * 0.6));
  float shine = pow(max(dot(reflect(-L, n), V), 0.0), 24.0) * vParams.y * 0.6;
  float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.12;
  c += vec3(shine + rim);
  float d = length(uEye - vWorld);
  float fog = smoothstep(uFog.x, uFog.y, d);
  frag = vec4(mix(c, uHorizon, fog), vColor.a);
}
)";

// Billboard: the corner, from -1 to 1 on both axes, is stretched along the camera's right and up
// vectors. The size is therefore half the width, and 0.5 gives a quad one unit wide.
const char* kParticleVs = R"(#version 330 core
layout(location=0) in vec2 aCorner;
layout(location=1) in vec4 iPosSize;
layout(location=2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aCorner;
  vColor = iColor;
  vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a round dot out of the quad: solid to 0.55 of the radius, fading to nothing at 1. The
// quad's corners lie at about 1.41 and are discarded.
const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 frag;
void main() {
  float d = length(vUv);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (a <= 0.003) discard;
  frag = vec4(vColor.rgb, a);
}
)";

// Makes its corners from gl_VertexID, so no vertex buffer is needed: (-1,-1), (3,-1) and (-1,3)
// form one triangle that contains the whole -1 to 1 square.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Takes the pixel's points on the near and far planes back to world space; their difference is the
// viewing direction. Its height picks the colour: pure horizon below -0.02, pure sky from 0.45,
// about 27 degrees up.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 frag;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = smoothstep(-0.02, 0.45, dir.y);
  frag = vec4(mix(uHorizon, uSky, t), 1.0);
}
)";

// Returns 0 when compilation fails, with the driver's log in `error` if the caller passed one.
GLuint Compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here and lives until the program
  // lets go of it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    return 0;
  }
  return p;
}

}  // namespace

GlRenderer::GlRenderer() = default;

namespace {
// Frees the GL objects but leaves the handles in `m` as they were, so the entry must be discarded
// afterwards and not drawn or uploaded to again.
void DropMesh(GlRenderer::GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}
}  // namespace

// Needs the GL context to be current still. Names that are 0 are ignored by the delete calls, so
// an Init that stopped early needs no special case.
GlRenderer::~GlRenderer() {
  for (auto& [n, m] : meshes_) DropMesh(m);
  for (auto& [k, e] : custom_) DropMesh(e.second);
  glDeleteBuffers(1, &instanceVbo_);
  if (scaledFbo_) {
    glDeleteFramebuffers(1, &scaledFbo_);
    glDeleteRenderbuffers(1, &scaledColor_);
    glDeleteRenderbuffers(1, &scaledDepth_);
  }
  glDeleteBuffers(1, &boneBuffer_);
  glDeleteTextures(1, &boneTexture_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(particleProgram_);
  glDeleteProgram(skyProgram_);
}

bool GlRenderer::Init(std::string* error) {
  meshProgram_ = Link(kMeshVs, kMeshFs, error);
  particleProgram_ = Link(kParticleVs, kParticleFs, error);
  skyProgram_ = Link(kSkyVs, kSkyFs, error);
  // All three programs are tried before this check, so if several fail `error` holds the message
  // of the last one.
  if (!meshProgram_ || !particleProgram_ || !skyProgram_) return false;
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &boneBuffer_);
  glGenTextures(1, &boneTexture_);

  // Two triangles as six plain vertices, matching the count of 6 in DrawParticles.
  const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(1);
  // Reads the first four floats of a Particle as position and size, so those must stay at the
  // start of the struct.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::Particle), reinterpret_cast<void*>(0));
  // A divisor of 1 advances the attribute once per particle instead of once per corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawList::Particle),
                        reinterpret_cast<void*>(offsetof(DrawList::Particle, color)));
  glVertexAttribDivisor(2, 1);
  // Left without attributes: the core profile refuses to draw with no vertex array bound, even
  // when the shader reads no vertex data.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
  return true;
}

// Interleaves the mesh into one vertex buffer and filters its indices. The first call for a mesh
// also creates its buffers and records the attribute layout; later calls only refill the buffers,
// so the layout stays valid. `tint` and `bone` may be null or shorter than the positions, and the
// missing entries get defaults.
void GlRenderer::Upload(GpuMesh& gm, const MeshData& data, const std::vector<Vec4>* tint,
                        const std::vector<float>* bone) {
  struct V {
    Vec3 p, n;
    Vec4 t;
    float b;
  };
  const size_t n = data.positions.size();
  std::vector<V> verts(n);
  for (size_t i = 0; i < n; ++i) {
    verts[i].p = data.positions[i];
    verts[i].n = i < data.normals.size() ? data.normals[i] : kUp;
    // Alpha 0 means no tint, so the vertex shows the instance's colour.
    verts[i].t = (tint && i < tint->size()) ? (*tint)[i] : Vec4(1, 1, 1, 0);
    verts[i].b = (bone && i < bone->size()) ? (*bone)[i] : 0.f;
  }
  std::vector<uint32_t> idx;
  idx.reserve(data.indices.size());
  // Keeps whole triangles whose indices all exist: with 4 vertices, (0, 1, 4) is dropped, and so
  // are one or two indices left over at the end. This keeps the GPU from reading past the vertex
  // buffer.
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3)
    if (data.indices[i] < n && data.indices[i + 1] < n && data.indices[i + 2] < n)
      idx.insert(idx.end(), {data.indices[i], data.indices[i + 1], data.indices[i + 2]});
  if (!gm.vao) {
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, t)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, b)));
    // glVertexAttribPointer stores whichever array buffer is bound at that moment, so from here on
    // the attributes read from the shared instance buffer. DrawInstances can refill that buffer
    // without touching the layout, because its name does not change.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int row = 0; row < 3; ++row) {
      glEnableVertexAttribArray(4 + row);
      glVertexAttribPointer(4 + row, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<void*>(offsetof(DrawInstance, rows) + sizeof(Vec4) * row));
      glVertexAttribDivisor(4 + row, 1);
    }
    glEnableVertexAttribArray(7);
    // Normalized bytes: 255 arrives in the shader as 1.0, which is why the shading flags there are
    // compared with 0.5.
    glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(offsetof(DrawInstance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(offsetof(DrawInstance, shading)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(offsetof(DrawInstance, boneBlock)));
    glVertexAttribDivisor(9, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  } else {
    glBindVertexArray(gm.vao);
  }
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
  // The index buffer binding belongs to the vertex array, so this needs gm.vao bound, and the
  // array is unbound only after the upload.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  gm.indexCount = static_cast<GLsizei>(idx.size());
  // CustomMesh compares this with the data's version to notice later edits.
  gm.version = data.version;
}

// Uploads a named mesh once and keeps it until the renderer is destroyed; later changes under the
// same name are not looked for. The pointer stays good while other meshes are added, since
// std::map does not move its elements.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  const GeneratedMesh& gen = MeshLibrary::Get(name);
  GpuMesh& gm = meshes_[name];
  Upload(gm, gen.data, &gen.tint, &gen.bone);
  return &gm;
}

// Caches by address but holds only a weak reference, so the cache does not keep the geometry
// alive. `data` must not be null.
GlRenderer::GpuMesh* GlRenderer::CustomMesh(const std::shared_ptr<MeshData>& data) {
  auto it = custom_.find(data.get());
  if (it != custom_.end() && it->second.first.expired()) {
    // Another mesh now lives at the old address: start over.
    custom_.erase(it);
    it = custom_.end();
  }
  if (it == custom_.end()) {
    it = custom_.emplace(data.get(), std::make_pair(std::weak_ptr<MeshData>(data), GpuMesh{})).first;
    Upload(it->second.second, *data, nullptr, nullptr);
  } else if (it->second.second.version != data->version) {
    // Same object with a different version number: refill the existing buffers.
    Upload(it->second.second, *data, nullptr, nullptr);
  }
  return &it->second.second;
}

// Replaces the whole instance buffer on each call, then draws at once; respecifying the storage
// lets the driver keep the old contents for draws still in flight. Empty batches and meshes
// without a valid triangle are skipped and not counted.
void GlRenderer::DrawInstances(GpuMesh& gm, const DrawInstance* inst, size_t count) {
  if (count == 0 || gm.indexCount == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(DrawInstance)), inst, GL_STREAM_DRAW);
  glBindVertexArray(gm.vao);
  glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(count);
  // 100 instances of a 36-index mesh count as 1200 triangles.
  stats_.triangles += static_cast<int>(count) * gm.indexCount / 3;
}

void GlRenderer::Draw(const DrawBatch& b) {
  // Custom geometry takes precedence over the mesh name.
  GpuMesh* gm = b.custom ? CustomMesh(b.custom) : MeshFor(b.mesh);
  DrawInstances(*gm, b.instances.data(), b.instances.size());
}

void GlRenderer::DrawSky(const ViewSetup& v) {
  const SceneLook look = RenderSettings::Current();
  glUseProgram(skyProgram_);
  const Mat4 inv = glm::inverse(v.projection * v.view);
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(glGetUniformLocation(skyProgram_, "uSky"), look.skyColor.r, look.skyColor.g, look.skyColor.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), look.horizonColor.r, look.horizonColor.g,
              look.horizonColor.b);
  // Without depth writes the sky leaves the cleared depth alone and cannot hide anything drawn
  // after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DropGoneMeshes() {
  for (auto it = custom_.begin(); it != custom_.end();) {
    if (it->second.first.expired()) {
      DropMesh(it->second.second);
      // erase() returns the next entry, so the loop advances only in the other branch.
      it = custom_.erase(it);
    } else {
      ++it;
    }
  }
}

// Uses the main camera unless `override` is valid, and remembers the choice for lastView(). The
// statistics start again from zero on each call.
void GlRenderer::Render(Scene& scene, int width, int height, const ViewSetup& override, double time) {
  stats_ = {};
  // Own geometry of objects that are gone (the last level's road) gives its buffers back now and
  // then, so playing level after level does not pile them up.
  if (++frames_ % 300 == 0) DropGoneMeshes();
  const ViewSetup v = override.valid ? override : MainCameraView(width, height);
  last_ = v;
  const SceneLook look = RenderSettings::Current();
  const Mat4 viewProj = v.projection * v.view;

  glViewport(0, 0, width, height);
  glClearColor(look.horizonColor.r, look.horizonColor.g, look.horizonColor.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky(v);

  // The frame's draw data, gathered on the CPU.
  DrawList::Settings settings;
  settings.shadows = look.blobShadows && QualitySettings::Current().figureDetails;
  settings.particles = QualitySettings::Current().figureDetails;
  // The engine's own clock wins when there is one; `time` is only the fallback.
  const double now = Engine::Exists() ? Engine::Get().time().time() : time;
  const auto prepareStart = std::chrono::steady_clock::now();
  // Must come before everything below that reads list_: the counts, bones, batches and particles
  // all belong to this build.
  list_.Build(scene, v, settings, now);
  stats_.prepareMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
  const DrawCounts& counts = list_.counts();
  stats_.figures = counts.figures;
  stats_.farFigures = counts.farFigures;
  stats_.culled = counts.culled;
  stats_.poseBlocks = counts.poseBlocks;

  const std::vector<Vec4>& bones = list_.bones();
  glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(bones.size() * sizeof(Vec4)), bones.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_BUFFER, boneTexture_);
  // One texel is one Vec4, that is one matrix row, which is the unit the vertex shader's bone
  // index counts in.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, boneBuffer_);

  glUseProgram(meshProgram_);
  glUniform1i(glGetUniformLocation(meshProgram_, "uBones"), 0);
  glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  // A direction of almost zero length cannot be normalized without dividing by about zero, so the
  // light then points straight down.
  const Vec3 ld = glm::length(look.lightDirection) > 1e-6f ? glm::normalize(look.lightDirection) : Vec3(0, -1, 0);
  glUniform3f(glGetUniformLocation(meshProgram_, "uLightDir"), ld.x, ld.y, ld.z);
  glUniform3f(glGetUniformLocation(meshProgram_, "uLightColor"), look.lightColor.r, look.lightColor.g,
              look.lightColor.b);
  glUniform1f(glGetUniformLocation(meshProgram_, "uAmbient"), look.ambient);
  glUniform3f(glGetUniformLocation(meshProgram_, "uEye"), v.eye.x, v.eye.y, v.eye.z);
  glUniform3f(glGetUniformLocation(meshProgram_, "uSky"), look.skyColor.r, look.skyColor.g, look.skyColor.b);
  glUniform3f(glGetUniformLocation(meshProgram_, "uHorizon"), look.horizonColor.r, look.horizonColor.g,
              look.horizonColor.b);
  glUniform2f(glGetUniformLocation(meshProgram_, "uFog"), 90.f, 260.f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the left-handed projection mirrors the meshes' counter-clockwise faces
  glDisable(GL_BLEND);

  if (look.drawGround) {
    const float size = 3000.f;
    const Color& c = look.groundColor;
    DrawInstance g;
    // The plane is centred under the eye in x and z, so its edge stays equally far however far the
    // camera travels; only its height is fixed by the scene.
    g.rows[0] = Vec4(size, 0, 0, v.eye.x);
    g.rows[1] = Vec4(0, 1, 0, look.groundHeight);
    g.rows[2] = Vec4(0, 0, size, v.eye.z);
    const float rgba[] = {c.r, c.g, c.b, c.a};
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp keeps values outside 0 to 1 from
    // overflowing the byte.
    for (int i = 0; i < 4; ++i) g.color[i] = static_cast<uint8_t>(Clamp01(rgba[i]) * 255.f + 0.5f);
    // All zero means lit, without gloss and not skinned, so the shader ignores the bone block.
    for (uint8_t& x : g.shading) x = 0;
    DrawInstances(*MeshFor(MeshNames::kPlane), &g, 1);
  }
  for (const DrawBatch* b : list_.opaque()) Draw(*b);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque objects hide what is behind them, but see-through surfaces no
  // longer block one another.
  glDepthMask(GL_FALSE);
  if (!list_.shadows().instances.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows' depth slightly towards the viewer, so they do not flicker against the
    // surface they lie on.
    glPolygonOffset(-1.f, -1.f);
    Draw(list_.shadows());
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // See-through meshes show both their sides. They are drawn in the order the list gives, which
  // matters for blending.
  glDisable(GL_CULL_FACE);
  for (const DrawBatch* b : list_.transparent()) Draw(*b);
  glEnable(GL_CULL_FACE);

  DrawParticles(v);
  // glClear obeys the depth mask, so it has to be on again before the next frame clears the depth
  // buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::RenderScaled(Scene& scene, int width, int height, float scale, const ViewSetup& override,
                              double time) {
  // Cut to whole pixels and at least 1: 1920 x 1080 at 0.75 gives 1440 x 810.
  const int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
  if (scale >= 0.999f || width <= 0 || height <= 0) {
    Render(scene, width, height, override, time);
    return;
  }
  // The caller's framebuffer need not be the default one, so it is remembered here, blitted to and
  // bound again at the end.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!scaledFbo_) {
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(1, &scaledColor_);
    glGenRenderbuffers(1, &scaledDepth_);
  }
  // Storage is allocated again only when the size changes. The stored size starts at 0 and w and h
  // are at least 1, so the first call gets here too.
  if (w != scaledW_ || h != scaledH_) {
    scaledW_ = w;
    scaledH_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
  // If the driver rejects the offscreen target, the frame is drawn directly at full size.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    Render(scene, width, height, override, time);
    return;
  }
  Render(scene, w, h, override, time);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  // Only colour is copied: linear filtering is not allowed for depth, and the target's depth is
  // not updated.
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  // Render left the viewport at the reduced size; whatever is drawn next expects the full one.
  glViewport(0, 0, width, height);
}

// Relies on Render having switched blending on and depth writes off. Each particle is one instance
// of the shared quad.
void GlRenderer::DrawParticles(const ViewSetup& v) {
  const std::vector<DrawList::Particle>& ps = list_.particles();
  if (ps.empty()) return;
  glUseProgram(particleProgram_);
  const Mat4 vp = v.projection * v.view;
  glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  const Mat4 inv = glm::inverse(v.view);
  // The first two columns of the inverse view are the camera's right and up axes in world space,
  // which turn each quad to face the screen.
  const Vec3 right = glm::normalize(Vec3(inv[0])), up = glm::normalize(Vec3(inv[1]));
  glUniform3f(glGetUniformLocation(particleProgram_, "uRight"), right.x, right.y, right.z);
  glUniform3f(glGetUniformLocation(particleProgram_, "uUp"), up.x, up.y, up.z);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ps.size() * sizeof(DrawList::Particle)), ps.data(),
               GL_STREAM_DRAW);
  // The quad's corners run counter-clockwise on screen, which counts as the back under the GL_CW
  // setting, so culling would remove the particles.
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.size()));
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

}  // namespace hc::app
