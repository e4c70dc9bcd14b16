/*
 * Checks the generated meshes and the stick figure's posing as plain numbers, with no drawing. The
 * mesh cases read vertex arrays straight from the library. The figure cases take a pose from
 * EvaluatePose and turn it into one matrix per bone with BoneMatrices. A bone index, stored as a
 * float beside each vertex, ties the two together by picking the matrix that places the vertex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/lib/ProceduralMeshes.h"
#include "app/lib/StickFigure.h"
#include "core/GameMeshes.h"
#include "platform/render/MeshRenderer.h"

namespace hc::app {
namespace {

TEST(ProceduralMeshes, EveryMeshIsValidWithUnitNormals) {
  for (const std::string& name : MeshLibrary::Names()) {
    const GeneratedMesh& m = MeshLibrary::Get(name);
    EXPECT_TRUE(m.data.IsValid()) << name;
    EXPECT_GT(m.data.triangleCount(), 0u) << name;
    EXPECT_EQ(m.tint.size(), m.data.vertexCount()) << name;
    EXPECT_EQ(m.bone.size(), m.data.vertexCount()) << name;
    for (const Vec3& n : m.data.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-3f) << name;
  }
  // Comparing addresses shows that an unknown name gets the library's own box, not a copy or an
  // empty mesh.
  EXPECT_EQ(&MeshLibrary::Get("no such mesh"), &MeshLibrary::Get(MeshNames::kBox));
}

// Faces of convex shapes point away from their centre, so back-face culling keeps the outside.
TEST(ProceduralMeshes, ConvexShapesFaceOutwards) {
  for (const char* name :
       {MeshNames::kBox, MeshNames::kSphere, MeshNames::kCapsule, MeshNames::kCylinder, GameMeshes::kCoin}) {
    const MeshData& d = MeshLibrary::Get(name).data;
    int inward = 0;
    for (size_t i = 0; i < d.indices.size(); i += 3) {
      const Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], c = d.positions[d.indices[i + 2]];
      const Vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-6f) continue;  // the poles' collapsed triangles
      // The centroid serves as the outward direction because these shapes sit about the origin. On
      // a capsule a y of 0.8 becomes 0.3, and a y within half a unit of the middle becomes 0,
      // which leaves a direction straight out from the axis.
      Vec3 centre = (a + b + c) / 3.f;
      // A capsule's end caps are round about the ends of its axis.
      if (std::string(name) == MeshNames::kCapsule) centre.y -= std::clamp(centre.y, -0.5f, 0.5f);
      if (glm::dot(n, centre) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << name;
  }
}

TEST(ProceduralMeshes, StickFigureStandsTwoUnitsTallOnItsFeet) {
  const GeneratedMesh& m = MeshLibrary::Get(GameMeshes::kStickFigure);
  int maxBone = 0;
  for (float b : m.bone) maxBone = std::max(maxBone, static_cast<int>(b));
  EXPECT_EQ(maxBone, Bone::ShinR);
  // The rest pose through the bone matrices the renderer uses.
  Mat4 bones[kBoneCount];
  BoneMatrices(FigurePose{}, bones);
  float top = -1e9f, bottom = 1e9f;
  for (size_t i = 0; i < m.data.vertexCount(); ++i) {
    // Positions are stored relative to their bone, so each vertex needs its matrix before heights
    // mean anything. One bone moves a vertex; there are no blend weights.
    const Vec3 p = Vec3(bones[static_cast<int>(m.bone[i])] * Vec4(m.data.positions[i], 1.f));
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  EXPECT_NEAR(top, 2.f, 0.05f);
  EXPECT_NEAR(bottom, 0.f, 0.05f);
  // Lying dead, the whole figure is close to the ground.
  BoneMatrices(EvaluatePose(AnimPose::Dying, 3.f, 0.f), bones);
  for (size_t i = 0; i < m.data.vertexCount(); ++i)
    ASSERT_LT(Vec3(bones[static_cast<int>(m.bone[i])] * Vec4(m.data.positions[i], 1.f)).y, 0.9f);
}

TEST(StickFigure, PosesStayFiniteAndDeathEndsLyingDown) {
  // The loop covers the poses numbered up to Shielding, so one added after it goes untested until
  // this bound moves.
  for (int p = 0; p <= static_cast<int>(AnimPose::Shielding); ++p)
    for (float t = 0; t < 3.f; t += 0.037f) {
      const FigurePose f = EvaluatePose(static_cast<AnimPose>(p), t, 0.3f);
      for (float a : f.angles)
        ASSERT_TRUE(std::isfinite(a) && std::abs(a) <= 180.f) << AnimPoseName(static_cast<AnimPose>(p));
    }
  const FigurePose dead = EvaluatePose(AnimPose::Dying, 2.f, 0.f);
  EXPECT_NEAR(dead.rootEuler.x, -90.f, 1e-3f);
  // Exact equality holds because the fall is over by 2 s and the pose is then held.
  EXPECT_EQ(EvaluatePose(AnimPose::Dying, 2.f, 0.f).rootEuler, EvaluatePose(AnimPose::Dying, 5.f, 0.f).rootEuler);
  // Running legs swing in opposition; the phase staggers figures.
  const FigurePose run = EvaluatePose(AnimPose::Running, 0.1f, 0.f);
  EXPECT_NEAR(run.angles[8], -run.angles[10], 1e-4f);
  EXPECT_NE(run.angles[8], EvaluatePose(AnimPose::Running, 0.1f, 0.25f).angles[8]);
  // Halfway between an upright 0 and the dead figure's -90 degrees is -45.
  const FigurePose half = BlendPoses(EvaluatePose(AnimPose::Idle, 0, 0), dead, 0.5f);
  EXPECT_NEAR(half.rootEuler.x, -45.f, 1e-3f);
}

}  // namespace
}  // namespace hc::app
