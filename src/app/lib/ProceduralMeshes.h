#pragma once
// The meshes the front-end generates in code (no binary assets), by name: boxes, spheres,
// capsules, cylinders, the posable stick figure, the road piece, gate panels, hazards, aircraft.
// Each vertex may carry a fixed colour (tint.rgb with weight tint.a; weight 0 takes the
// renderer's colour) and, for the stick figure, the bone it follows.

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshData.h"

namespace hc::app {

struct GeneratedMesh {
  MeshData data;
  std::vector<Vec4> tint;   // one per vertex
  std::vector<float> bone;  // one per vertex (stick figure bones, see StickFigure.h), 0 otherwise
};

// Appends primitives to a mesh under the current placement, tint and bone.
class MeshBuilder {
 public:
  explicit MeshBuilder(GeneratedMesh& mesh) : m_(mesh) {}
  Mat4 placement{1.f};
  Vec4 tint{1, 1, 1, 0};
  float bone = 0;
  // Scales the segments and rings of round parts (0.5 for a far version of a mesh; at least 3
  // segments and 2 rings are kept).
  float detail = 1.f;

  void Box(const Vec3& center, const Vec3& size);
  // Along the segment a..b with the given radii; `caps` closes the ends.
  void Cylinder(const Vec3& a, const Vec3& b, float radiusA, float radiusB, int segments, bool caps = true);
  void Sphere(const Vec3& center, float radius, int rings, int segments, const Vec3& stretch = Vec3(1.f));
  void Capsule(const Vec3& a, const Vec3& b, float radius, int segments);
  // Flat disc facing `normal`.
  void Disc(const Vec3& center, float radius, const Vec3& normal, int segments);
  void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);  // a b c d counter-clockwise seen from outside

 private:
  uint32_t Vertex(const Vec3& p, const Vec3& n);
  int Segments(int n) const;
  GeneratedMesh& m_;
};

using MeshGenerator = std::function<GeneratedMesh()>;

// A figure mesh's far version (fewer faces, drawn for figures far from the camera) is its name with
// this suffix: the plain stick figure's is kStickFigureFar, a soldier look's "StickFigure.Look1/Far".
inline constexpr const char* kFarFigureSuffix = "/Far";
inline constexpr const char* kStickFigureFar = "StickFigure/Far";

class MeshLibrary {
 public:
  // Registers (or replaces) a generator. The built-in meshes are registered on first use.
  static void Register(const std::string& name, MeshGenerator generator);
  static bool Has(const std::string& name);
  // The mesh, generated once and cached; unknown names give the box.
  static const GeneratedMesh& Get(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace hc::app
