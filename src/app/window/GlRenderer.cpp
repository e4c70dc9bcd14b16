#include "app/window/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/lib/ProceduralMeshes.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "platform/Engine.h"
#include "platform/Listed.h"
#include "platform/Log.h"
#include "platform/QualitySettings.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"

namespace hc::app {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aTint;
layout(location=3) in float aBone;
layout(location=4) in mat4 iModel;
layout(location=8) in vec4 iColor;
layout(location=9) in vec4 iA0;
layout(location=10) in vec4 iA1;
layout(location=11) in vec4 iA2;
layout(location=12) in vec4 iParams;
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
  if (iParams.z > 0.5) {
    int base = (int(iA0.x + 0.5) * 11 + int(aBone + 0.5)) * 3;
    vec4 r0 = texelFetch(uBones, base), r1 = texelFetch(uBones, base + 1), r2 = texelFetch(uBones, base + 2);
    vec4 hp = vec4(aPos, 1.0);
    p = vec3(dot(r0, hp), dot(r1, hp), dot(r2, hp));
    n = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
  }
  vec4 world = iModel * vec4(p, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iModel) * n;
  vColor = vec4(mix(iColor.rgb, aTint.rgb, aTint.a), mix(iColor.a, 1.0, aTint.a));
  vParams = iParams.xy;
  vSoft = iParams.w;
  vLocal = aPos.xz;
  gl_Position = uViewProj * world;
}
)";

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

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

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

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Stable pseudo-random numbers for particles: the same effect, burst and index give the same value.
float Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr float kFarFigureDistance = 18.f;

struct Particle {
  Vec4 posSize;
  Vec4 color;
};

Mat4 MeshMatrix(const MeshRenderer& r) {
  Mat4 m = r.transform().localToWorld();
  if (r.meshOffset != Vec3(0.f)) m = glm::translate(m, r.meshOffset);
  if (r.meshEulerAngles != Vec3(0.f)) m = m * glm::mat4_cast(QuatFromEuler(r.meshEulerAngles));
  if (r.meshScale != Vec3(1.f)) m = glm::scale(m, r.meshScale);
  return m;
}

}  // namespace

ViewSetup MainCameraView(int width, int height) {
  ViewSetup v;
  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.f;
  if (Camera* cam = Camera::main()) {
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix(aspect);
    v.eye = cam->transform().position();
    v.valid = true;
  } else {
    v.eye = {0, 12, -14};
    v.view = glm::lookAtLH(v.eye, Vec3(0, 0, 6), kUp);
    v.projection = glm::perspectiveLH_NO(glm::radians(55.f), aspect, 0.3f, 1000.f);
    v.valid = true;
  }
  return v;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  auto drop = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  };
  for (auto& [n, m] : meshes_) drop(m);
  for (auto& [k, e] : custom_) drop(e.second);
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
  if (!meshProgram_ || !particleProgram_ || !skyProgram_) return false;
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &boneBuffer_);
  glGenTextures(1, &boneTexture_);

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
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(offsetof(Particle, color)));
  glVertexAttribDivisor(2, 1);
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
  return true;
}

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
    verts[i].t = (tint && i < tint->size()) ? (*tint)[i] : Vec4(1, 1, 1, 0);
    verts[i].b = (bone && i < bone->size()) ? (*bone)[i] : 0.f;
  }
  std::vector<uint32_t> idx;
  idx.reserve(data.indices.size());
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
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(Vec4) * c));
      glVertexAttribDivisor(4 + c, 1);
    }
    const size_t offs[] = {offsetof(Instance, color), offsetof(Instance, angles),
                           offsetof(Instance, angles) + sizeof(Vec4), offsetof(Instance, angles) + 2 * sizeof(Vec4),
                           offsetof(Instance, params)};
    for (int a = 0; a < 5; ++a) {
      glEnableVertexAttribArray(8 + a);
      glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offs[a]));
      glVertexAttribDivisor(8 + a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  } else {
    glBindVertexArray(gm.vao);
  }
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  gm.indexCount = static_cast<GLsizei>(idx.size());
  gm.version = data.version;
}

GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  const GeneratedMesh& gen = MeshLibrary::Get(name);
  GpuMesh& gm = meshes_[name];
  Upload(gm, gen.data, &gen.tint, &gen.bone);
  return &gm;
}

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
    Upload(it->second.second, *data, nullptr, nullptr);
  }
  return &it->second.second;
}

void GlRenderer::DrawBatch(GpuMesh& gm, const std::vector<Instance>& inst) {
  if (inst.empty() || gm.indexCount == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Instance)), inst.data(), GL_STREAM_DRAW);
  glBindVertexArray(gm.vao);
  glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(inst.size());
  stats_.triangles += static_cast<int>(inst.size()) * gm.indexCount / 3;
}

void GlRenderer::DrawSky(const ViewSetup& v) {
  const SceneLook look = RenderSettings::Current();
  glUseProgram(skyProgram_);
  const Mat4 inv = glm::inverse(v.projection * v.view);
  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(glGetUniformLocation(skyProgram_, "uSky"), look.skyColor.r, look.skyColor.g, look.skyColor.b);
  glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), look.horizonColor.r, look.horizonColor.g,
              look.horizonColor.b);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Render(Scene& scene, int width, int height, const ViewSetup& override, double time) {
  stats_ = {};
  const ViewSetup v = override.valid ? override : MainCameraView(width, height);
  last_ = v;
  const SceneLook look = RenderSettings::Current();
  const Mat4 viewProj = v.projection * v.view;

  glViewport(0, 0, width, height);
  glClearColor(look.horizonColor.r, look.horizonColor.g, look.horizonColor.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky(v);

  // Gather the instances.
  const auto prepareStart = std::chrono::steady_clock::now();
  for (auto& [name, list] : opaque_) list.clear();
  transparent_.clear();
  bones_.clear();
  std::vector<Instance> shadows;
  std::vector<std::pair<GpuMesh*, Instance>> customOpaque;
  for (MeshRenderer* r : Listed<MeshRenderer>::Running(scene)) {
    if (!r->visible()) continue;
    Instance inst;
    inst.model = MeshMatrix(*r);
    inst.color = ToVec4(r->color());
    inst.angles[0] = inst.angles[1] = inst.angles[2] = Vec4(0.f);
    const Material* mat = r->material().get();
    inst.params = Vec4(mat && mat->unlit ? 1.f : 0.f, mat ? mat->glossiness : 0.2f, 0.f, 0.f);
    GpuMesh* gm = nullptr;
    const std::string* key = &r->mesh;
    static const std::string kFar = kStickFigureFar;
    if (r->customMesh) {
      gm = CustomMesh(r->customMesh);
    } else if (GameMeshes::IsStickFigure(r->mesh)) {
      FigurePose pose;
      if (const Animator* an = r->GetComponentInParent<Animator>()) pose = PoseOf(*an);
      Mat4 bones[kBoneCount];
      BoneMatrices(pose, bones);
      inst.angles[0].x = static_cast<float>(bones_.size() / (3 * kBoneCount));
      for (const Mat4& m : bones)
        for (int row = 0; row < 3; ++row) bones_.push_back(Vec4(m[0][row], m[1][row], m[2][row], m[3][row]));
      inst.params.z = 1.f;
      // Figures far from the camera cover a few pixels: the lighter mesh looks the same.
      if (r->mesh == GameMeshes::kStickFigure && glm::length(Vec3(inst.model[3]) - v.eye) > kFarFigureDistance)
        key = &kFar;
      if (look.blobShadows && QualitySettings::Current().figureDetails) {
        const Vec3 p = r->transform().position();
        const float s = r->transform().lossyScale().x;
        Instance sh;
        sh.model = glm::scale(glm::translate(Mat4(1.f), Vec3(p.x, p.y + 0.015f, p.z)), Vec3(1.1f * s, 1.f, 1.1f * s));
        sh.color = Vec4(0.05f, 0.08f, 0.1f, 0.38f);
        sh.angles[0] = sh.angles[1] = sh.angles[2] = Vec4(0.f);
        sh.params = Vec4(1.f, 0.f, 0.f, 1.f);  // unlit, soft
        shadows.push_back(sh);
      }
    }
    if (inst.color.a < 0.999f) {
      if (!gm) gm = MeshFor(*key);
      const float d = glm::length(Vec3(inst.model[3]) - v.eye);
      transparent_.push_back({d, {gm, inst}});
    } else if (gm) {
      customOpaque.push_back({gm, inst});
    } else {
      opaque_[*key].push_back(inst);
    }
  }

  if (bones_.empty()) bones_.push_back(Vec4(0.f));
  stats_.prepareMs +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
  glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(bones_.size() * sizeof(Vec4)), bones_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_BUFFER, boneTexture_);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, boneBuffer_);

  glUseProgram(meshProgram_);
  glUniform1i(glGetUniformLocation(meshProgram_, "uBones"), 0);
  glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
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
    Instance g;
    g.model =
        glm::scale(glm::translate(Mat4(1.f), Vec3(v.eye.x, look.groundHeight, v.eye.z)), Vec3(3000.f, 1.f, 3000.f));
    g.color = ToVec4(look.groundColor);
    g.angles[0] = g.angles[1] = g.angles[2] = Vec4(0.f);
    g.params = Vec4(0.f);
    DrawBatch(*MeshFor(MeshNames::kPlane), {g});
  }
  for (auto& [name, list] : opaque_)
    if (!list.empty()) DrawBatch(*MeshFor(name), list);
  for (auto& [gm, inst] : customOpaque) DrawBatch(*gm, {inst});

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!shadows.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -1.f);
    static const std::string kShadowDisc = "__ShadowDisc";
    if (!MeshLibrary::Has(kShadowDisc))
      MeshLibrary::Register(kShadowDisc, [] {
        GeneratedMesh m;
        MeshBuilder(m).Disc(Vec3(0.f), 0.5f, kUp, 12);
        return m;
      });
    DrawBatch(*MeshFor(kShadowDisc), shadows);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  std::sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  glDisable(GL_CULL_FACE);
  for (auto& [d, entry] : transparent_) DrawBatch(*entry.first, {entry.second});
  glEnable(GL_CULL_FACE);

  if (QualitySettings::Current().figureDetails) DrawParticles(scene, v, time);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::RenderScaled(Scene& scene, int width, int height, float scale, const ViewSetup& override,
                              double time) {
  const int w = std::max(1, static_cast<int>(width * scale)), h = std::max(1, static_cast<int>(height * scale));
  if (scale >= 0.999f || width <= 0 || height <= 0) {
    Render(scene, width, height, override, time);
    return;
  }
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!scaledFbo_) {
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(1, &scaledColor_);
    glGenRenderbuffers(1, &scaledDepth_);
  }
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
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    Render(scene, width, height, override, time);
    return;
  }
  Render(scene, w, h, override, time);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
}

void GlRenderer::DrawParticles(Scene& scene, const ViewSetup& v, double time) {
  const auto prepareStart = std::chrono::steady_clock::now();
  std::vector<Particle> ps;
  const Vec3 g{0, -9.8f, 0};
  for (ParticleEffect* e : Listed<ParticleEffect>::InScene(scene)) {
    if (!e->enabled()) continue;
    if (!e->isPlaying() && e->stoppedFor() < 0) continue;
    const Vec3 o = e->transform().position();
    const float sz = e->size * std::max(0.01f, e->transform().lossyScale().x);
    const float t = e->elapsed();
    const uint32_t seed = e->burstSeed();
    const int n = std::clamp(e->count, 1, 400);
    const Vec4 tint = ToVec4(e->color);
    const std::string& k = e->kind;
    const bool continuous = e->loop || k == EffectNames::kFire || k == EffectNames::kSmoke;
    const float fadeOut = e->isPlaying() ? 1.f : std::max(0.f, 1.f - e->stoppedFor() / 0.6f);
    if (fadeOut <= 0.f) continue;
    for (int i = 0; i < n; ++i) {
      const float h1 = Hash(seed, i, 1), h2 = Hash(seed, i, 2), h3 = Hash(seed, i, 3), h4 = Hash(seed, i, 4);
      Vec3 pos = o;
      float size = 0.2f * sz, life = 1.f, age = t;
      Vec4 col(1.f);
      if (continuous) {
        life = (k == EffectNames::kSmoke ? 2.2f : 0.9f) * (0.7f + 0.6f * h4);
        age = std::fmod(t + life * (float(i) / n), life);
        const float u = age / life;
        const float ang = 6.2831853f * h1;
        const float rad = (k == EffectNames::kSmoke ? 0.6f : 0.35f) * sz * std::sqrt(h2);
        const float rise = (k == EffectNames::kSmoke ? 1.2f : 2.2f) * sz * age;
        pos += Vec3(std::cos(ang) * rad * (1.f - 0.5f * u), rise, std::sin(ang) * rad * (1.f - 0.5f * u));
        if (k == EffectNames::kSmoke) {
          size = sz * (0.4f + 0.9f * u);
          col = Vec4(0.45f, 0.45f, 0.48f, 0.5f * (1.f - u));
        } else {
          size = sz * (0.55f - 0.35f * u) * (0.7f + 0.6f * h3);
          col = glm::mix(Vec4(1.f, 0.93f, 0.45f, 0.95f), Vec4(1.f, 0.28f, 0.05f, 0.0f), u);
        }
        if (!e->isPlaying() && age > e->stoppedFor()) continue;  // born after the stop
      } else {
        // A burst: every particle leaves at t = 0 along its own direction.
        const float th = 6.2831853f * h1;
        const float up = h2;
        Vec3 dir{std::cos(th) * std::sqrt(1 - up * up), up, std::sin(th) * std::sqrt(1 - up * up)};
        if (k == EffectNames::kBlood) {
          life = 0.45f + 0.4f * h4;
          dir.y = 0.4f + 0.6f * h2;
          pos += dir * (2.5f + 2.5f * h3) * sz * age + 0.5f * g * age * age;
          pos.y = std::max(pos.y, o.y + 0.02f);
          size = 0.12f * sz * (1.2f - 0.4f * age / life);
          col = Vec4(0.7f + 0.2f * h3, 0.02f, 0.04f, 1.f);
        } else if (k == EffectNames::kSparks || k == EffectNames::kMuzzleFlash) {
          life = k == EffectNames::kMuzzleFlash ? 0.08f : 0.35f + 0.3f * h4;
          pos +=
              dir * (6.f * h3 + 2.f) * sz * age * (k == EffectNames::kMuzzleFlash ? 0.2f : 1.f) + 0.5f * g * age * age;
          size = (k == EffectNames::kMuzzleFlash ? 0.4f : 0.13f) * sz;
          col = Vec4(1.f, 0.85f, 0.3f, 1.f);
        } else if (k == EffectNames::kConfetti || k == EffectNames::kCoins) {
          life = 1.6f + h4;
          dir.y = 0.6f + 0.4f * h2;
          pos += dir * (5.f + 4.f * h3) * sz * age + 0.5f * g * 0.5f * age * age;
          size = 0.14f * sz;
          if (k == EffectNames::kCoins) {
            col = Vec4(1.f, 0.8f, 0.1f, 1.f);
          } else {
            const Vec4 palette[] = {
                {1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}, {0.9f, 0.4f, 1, 1}};
            col = palette[i % 5];
          }
        } else if (k == EffectNames::kDust) {
          life = 0.7f + 0.4f * h4;
          dir.y *= 0.3f;
          pos += dir * 1.5f * sz * age;
          size = sz * (0.25f + 0.4f * age / life);
          col = Vec4(0.75f, 0.68f, 0.55f, 0.6f);
        } else {  // explosion
          life = 0.55f + 0.45f * h4;
          const float speed = (5.f + 6.f * h3) * sz;
          const float u0 = Clamp01(age / life);
          pos += dir * speed * age * (1.f - 0.55f * u0) + Vec3(0, 1.5f * sz * age, 0);
          size = sz * (0.35f + 0.55f * u0) * (0.7f + 0.6f * h2);
          col = u0 < 0.25f ? glm::mix(Vec4(1, 1, 0.75f, 1), Vec4(1, 0.6f, 0.1f, 1), u0 / 0.25f)
                           : glm::mix(Vec4(1, 0.55f, 0.1f, 0.95f), Vec4(0.25f, 0.22f, 0.2f, 0.f), (u0 - 0.25f) / 0.75f);
        }
        if (age > life) continue;
        if (k != EffectNames::kExplosion) col.a *= 1.f - std::pow(age / life, 3.f);
      }
      col *= tint;
      col.a *= fadeOut;
      ps.push_back({Vec4(pos, size), col});
    }
  }
  // Trails as a chain of fading discs.
  const double now = Engine::Exists() ? Engine::Get().time().time() : time;
  for (TrailRenderer* tr : Listed<TrailRenderer>::InScene(scene)) {
    if (!tr->enabled() || tr->points().size() < 2) continue;
    const auto& pts = tr->points();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i].position, b = pts[i + 1].position;
      const int steps = std::clamp(static_cast<int>(glm::length(b - a) / std::max(0.05f, tr->width * 0.4f)), 1, 20);
      for (int s = 0; s < steps; ++s) {
        const float f = float(s) / steps;
        const double pt = pts[i].time + (pts[i + 1].time - pts[i].time) * f;
        const float life = tr->time > 0 ? static_cast<float>((now - pt) / tr->time) : 1.f;
        if (life >= 1.f) continue;
        Vec4 col = ToVec4(tr->color);
        col.a *= 1.f - life;
        ps.push_back({Vec4(a + (b - a) * f, tr->width * 0.5f * (1.f - 0.6f * life)), col});
      }
    }
  }
  // Far ones first.
  std::sort(ps.begin(), ps.end(), [&](const Particle& a, const Particle& b) {
    return glm::length(Vec3(a.posSize) - v.eye) > glm::length(Vec3(b.posSize) - v.eye);
  });
  stats_.prepareMs +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
  if (ps.empty()) return;
  glUseProgram(particleProgram_);
  const Mat4 vp = v.projection * v.view;
  glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  const Mat4 inv = glm::inverse(v.view);
  const Vec3 right = glm::normalize(Vec3(inv[0])), up = glm::normalize(Vec3(inv[1]));
  glUniform3f(glGetUniformLocation(particleProgram_, "uRight"), right.x, right.y, right.z);
  glUniform3f(glGetUniformLocation(particleProgram_, "uUp"), up.x, up.y, up.z);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ps.size() * sizeof(Particle)), ps.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(ps.size()));
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

}  // namespace hc::app
