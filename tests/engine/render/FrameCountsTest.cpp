// What a frame asks of GL, as the renderer counts it: one instanced draw per mesh however many
// objects show it, every triangle of those draws, and no more calls for more objects; nothing
// for what lies outside the view, and fewer triangles for a round part drawn small.
#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/SkyGradient.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;

namespace {

int Triangles(PrimitiveType type) {
  return int(PrimitiveMesh(type)->indices.size() / 3);
}

// A camera at the origin looking along +z under a sky, a row of small boxes further off and a
// row of large spheres near it, all in view.
class FrameCountsTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  FrameCountsTest() {
    GameObject* eye = world.CreateObject("Camera");
    eye->AddComponent<Camera>()->fieldOfView = 60;
    eye->AddComponent<SkyGradient>();
    world.CreateObject("Sun")->AddComponent<DirectionalLight>();
  }

  GameObject* Add(PrimitiveType type, Vector3 at, float scale) {
    GameObject* o = world.CreateObject("Part");
    o->transform().localPosition = at;
    o->transform().localScale = Vector3(scale);
    o->AddComponent<MeshRenderer>()->mesh = type;
    return o;
  }
  void AddRow(PrimitiveType type, int count, float z, float scale) {
    for (int i = 0; i < count; ++i)
      Add(type, {(float(i) - float(count - 1) / 2) * scale * 1.2f, 0, z}, scale);
  }
  // The triangles of a frame of only this part (and the sky's one).
  int64_t TrianglesOf(GameObject* part) {
    Draw(world);
    part->SetActive(false);
    return counts().triangles - 1;
  }

  const GlState::FrameCounts& counts() const { return renderer().counts(); }

  World world;
};

TEST_F(FrameCountsTest, EachMeshIsOneDrawOfAllItsTriangles) {
  AddRow(PrimitiveType::Box, 12, 20, 0.5f);
  AddRow(PrimitiveType::Sphere, 3, 3, 1);
  Draw(world);
  EXPECT_EQ(counts().draws, 3);  // the sky, the boxes, the spheres
  EXPECT_EQ(counts().triangles,
            1 + 12 * Triangles(PrimitiveType::Box) + 3 * Triangles(PrimitiveType::Sphere));
}

TEST_F(FrameCountsTest, MoreObjectsOfTheSameMeshesCostNoMoreCalls) {
  AddRow(PrimitiveType::Box, 4, 20, 0.5f);
  AddRow(PrimitiveType::Sphere, 2, 3, 1);
  Draw(world);
  Draw(world);
  const int few = counts().calls();
  AddRow(PrimitiveType::Box, 30, 22, 0.4f);
  AddRow(PrimitiveType::Sphere, 3, 4, 1);
  Draw(world);
  Draw(world);
  EXPECT_EQ(counts().calls(), few);
  EXPECT_EQ(counts().draws, 3);
}

TEST_F(FrameCountsTest, WhatLiesWhollyOutsideTheViewIsNotDrawn) {
  Add(PrimitiveType::Box, {0, 0, -3}, 1);    // behind the eye
  Add(PrimitiveType::Box, {-20, 0, 5}, 1);   // far off to the left
  Add(PrimitiveType::Box, {0, 30, 5}, 1);    // high above
  Add(PrimitiveType::Box, {0, 0, 5000}, 1);  // beyond the far plane
  Add(PrimitiveType::Box, {1.9f, 0, 5}, 1);  // its left edge just inside the right one
  Add(PrimitiveType::Box, {0, 0, 0}, 100);   // all round the eye
  Draw(world);
  EXPECT_EQ(counts().triangles, 1 + 2 * Triangles(PrimitiveType::Box));
}

TEST_F(FrameCountsTest, ANearRoundPartKeepsItsFullMeshAndAFarOneHasFewerSides) {
  for (const PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
    SCOPED_TRACE(PrimitiveName(type));
    // A part filling a good share of the view, and the same one far down the view.
    EXPECT_EQ(TrianglesOf(Add(type, {0, 0, 3}, 1)), Triangles(type));
    EXPECT_LT(TrianglesOf(Add(type, {0, 0, 80}, 1)), Triangles(type));
    renderer().SetLevelOfDetail(false);
    EXPECT_EQ(TrianglesOf(Add(type, {0, 0, 80}, 1)), Triangles(type));
    renderer().SetLevelOfDetail(true);
  }
}

// The renderer skips setting what it set already within a frame, but takes nothing for granted
// from before it: another user of the context may have changed anything.
TEST_F(FrameCountsTest, AFrameSetsAllItDrawsWithWhateverWasSetBeforeIt) {
  AddRow(PrimitiveType::Box, 4, 20, 0.5f);
  AddRow(PrimitiveType::Sphere, 2, 3, 1);
  Draw(world);
  const std::vector<uint8_t> first = pixels();
  glUseProgram(0);
  glBindVertexArray(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  Draw(world);
  EXPECT_EQ(pixels(), first);
}

}  // namespace
