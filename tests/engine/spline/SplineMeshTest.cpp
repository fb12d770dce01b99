/*
 * Builds meshes by repeating segments along a spline and checks their shape, then checks when the
 * frame loop rebuilds them. The shape tests call Rebuild directly through Built(). The rebuild
 * tests step the world and compare revision counters, which rise by one for each rebuild, so that
 * both a missing and a needless build show up. They share one strand 10 long in its object's local
 * space, with the object at the origin to begin with, so a vertex's z reads directly as distance
 * along the strand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplineSystem.h"

using namespace fl;

namespace {

// Expected totals are taken from the primitives themselves, so a finer or coarser sphere does not
// break the tests.
size_t Vertices(PrimitiveType t) {
  return PrimitiveMesh(t)->vertices.size();
}
size_t Indices(PrimitiveType t) {
  return PrimitiveMesh(t)->indices.size();
}

SplineMeshChannel Channel(PrimitiveType mesh, int count) {
  SplineMeshChannel c;
  c.mesh = mesh;
  c.count = count;
  return c;
}

// A strand from z = 0 to z = 10 along +z through z = 5, its sizes given per point.
class SplineMeshTest : public ::testing::Test {
 protected:
  // SetSizes comes last because it writes through the computer made above. Nothing adds a
  // MeshRenderer here, which a later test relies on.
  SplineMeshTest() {
    object = world.CreateObject("Strand");
    computer = object->AddComponent<SplineComputer>();
    computer->space = SplineSpace::Local;
    spline = object->AddComponent<SplineMesh>();
    SetSizes(1, 1, 1);
  }
  void SetSizes(float a, float b, float c) {
    // Even spacing makes fractions simple: fraction f of the curve lies at z = 10 * f, and the
    // middle size applies at z 5.
    const SplinePoint points[] = {{{0, 0, 0}, a}, {{0, 0, 5}, b}, {{0, 0, 10}, c}};
    computer->SetPoints(points, SplineSpace::Local);
  }
  const Mesh& Built() {
    // Builds at once, without a world step. The same Mesh object is refilled, so a reference from
    // an earlier call shows the newest build, not the old one.
    spline->Rebuild();
    return *spline->mesh();
  }
  // Largest |x| of the vertices whose z lies within 0.05 of `z`.
  static float HalfWidthAt(const Mesh& m, float z) {
    float w = 0;
    for (const MeshVertex& v : m.vertices)
      if (std::abs(v.position.z - z) < 0.05f) w = std::max(w, std::abs(v.position.x));
    // Gives 0 when no vertex lies near z, so callers must ask at a z where copies begin or end.
    return w;
  }

  World world;
  GameObject* object;
  SplineComputer* computer;
  SplineMesh* spline;
};

// Totals over all channels together, since the channels are joined into one mesh.
struct CountCase {
  const char* what;
  std::vector<SplineMeshChannel> channels;
  size_t vertices, indices;
};

TEST_F(SplineMeshTest, EachChannelRepeatsItsSegmentCountTimes) {
  // Counts of 0 and -2 and the shape None add nothing, yet they must not stop the channel after
  // them: one box remains.
  const CountCase cases[] = {
      {"no channels", {}, 0, 0},
      {"three spheres",
       {Channel(PrimitiveType::Sphere, 3)},
       3 * Vertices(PrimitiveType::Sphere),
       3 * Indices(PrimitiveType::Sphere)},
      {"five cylinders and two boxes",
       {Channel(PrimitiveType::Cylinder, 5), Channel(PrimitiveType::Box, 2)},
       5 * Vertices(PrimitiveType::Cylinder) + 2 * Vertices(PrimitiveType::Box),
       5 * Indices(PrimitiveType::Cylinder) + 2 * Indices(PrimitiveType::Box)},
      {"an empty count and a shape of none",
       {Channel(PrimitiveType::Box, 0), Channel(PrimitiveType::Box, -2),
        Channel(PrimitiveType::None, 4), Channel(PrimitiveType::Box, 1)},
       Vertices(PrimitiveType::Box),
       Indices(PrimitiveType::Box)},
  };
  for (const CountCase& c : cases) {
    spline->channels = c.channels;
    const Mesh& m = Built();
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
    EXPECT_EQ(m.indices.size(), c.indices) << c.what;
    // Each copy's indices have to be shifted by the vertices laid before it; a shift too large
    // would point past the end of the buffer.
    for (uint32_t i : m.indices)
      ASSERT_LT(i, m.vertices.size()) << c.what;
  }
}

TEST_F(SplineMeshTest, CopiesTileTheCurveEndToEnd) {
  spline->channels = {Channel(PrimitiveType::Box, 4)};
  const Mesh& m = Built();
  const size_t box = Vertices(PrimitiveType::Box);
  // Copies lie one after another in the vertex buffer in their order along the curve, so copy k
  // owns vertices k * box up to (k + 1) * box. Four copies on a length of 10 take 2.5 each: copy 1
  // must span z 2.5 to 5.
  for (size_t k = 0; k < 4; ++k) {
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = k * box; i < (k + 1) * box; ++i) {
      lo = std::min(lo, m.vertices[i].position.z);
      hi = std::max(hi, m.vertices[i].position.z);
    }
    EXPECT_NEAR(lo, 2.5f * float(k), 1e-3f) << "copy " << k;
    EXPECT_NEAR(hi, 2.5f * float(k + 1), 1e-3f) << "copy " << k;
  }
}

TEST_F(SplineMeshTest, PointSizesScaleTheSegmentAcrossTheCurve) {
  // Twenty boxes on a length of 10 put an edge at every 0.5, so there are vertices at exactly z 0,
  // 5, 7.5 and 10 for HalfWidthAt to find.
  spline->channels = {Channel(PrimitiveType::Box, 20)};
  SetSizes(1, 1, 3);
  const Mesh& m = Built();
  // A box reaches 0.5 to either side at size 1. At z 7.5 the size is midway between 1 and 3, that
  // is 2, giving 1.0, and at the end size 3 gives 1.5.
  EXPECT_NEAR(HalfWidthAt(m, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(HalfWidthAt(m, 5), 0.5f, 1e-3f);
  EXPECT_NEAR(HalfWidthAt(m, 7.5f), 1.0f, 1e-2f) << "halfway from size 1 to size 3";
  EXPECT_NEAR(HalfWidthAt(m, 10), 1.5f, 1e-3f);

  SetSizes(0.01f, 1, 0.01f);  // both ends taper to a thread
  const Mesh& tapered = Built();
  EXPECT_NEAR(HalfWidthAt(tapered, 0), 0.005f, 1e-4f);
  EXPECT_NEAR(HalfWidthAt(tapered, 10), 0.005f, 1e-4f);
}

TEST_F(SplineMeshTest, ChannelScaleAndOffsetPlaceTheSegmentInTheCurvesFrame) {
  SplineMeshChannel c = Channel(PrimitiveType::Box, 2);
  c.scale = {2, 0.5f};
  // The offset is not multiplied by the point size: with size 2 throughout, the box is still
  // centred on x = 1 and y = 3.
  c.offset = {1, 3};
  spline->channels = {c};
  SetSizes(2, 2, 2);
  const Mesh& m = Built();
  // Starting values far outside the mesh, so the first vertex replaces them.
  float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
  for (const MeshVertex& v : m.vertices) {
    xMin = std::min(xMin, v.position.x), xMax = std::max(xMax, v.position.x);
    yMin = std::min(yMin, v.position.y), yMax = std::max(yMax, v.position.y);
  }
  // Across: 0.5 x scale 2 x size 2 = 2 either side of x = 1; up: 0.5 x 0.5 x 2 about y = 3.
  EXPECT_NEAR(xMin, -1, 1e-3f);
  EXPECT_NEAR(xMax, 3, 1e-3f);
  EXPECT_NEAR(yMin, 2.5f, 1e-3f);
  EXPECT_NEAR(yMax, 3.5f, 1e-3f);
}

TEST_F(SplineMeshTest, TheClipRangeKeepsThePartBetweenItsFractions) {
  spline->channels = {Channel(PrimitiveType::Box, 3)};
  struct Clip {
    float from, to, zMin, zMax;
  };
  // The second case gives the fractions in reverse and must keep the same part as the first. The
  // last reaches beyond both ends and is held to 0 and 1, giving the whole strand. A `to` of 0.25
  // ends at 0.25 * 10 = 2.5.
  for (const Clip c :
       {Clip{0.5f, 1, 5, 10}, Clip{1, 0.5f, 5, 10}, Clip{0, 0.25f, 0, 2.5f}, Clip{-3, 9, 0, 10}}) {
    spline->SetClipRange(c.from, c.to);
    const Mesh& m = Built();
    // Stops here on an empty mesh, which would otherwise leave lo and hi at their starting values
    // and give a misleading message.
    ASSERT_FALSE(m.vertices.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& v : m.vertices)
      lo = std::min(lo, v.position.z), hi = std::max(hi, v.position.z);
    EXPECT_NEAR(lo, c.zMin, 1e-3f) << c.from << ".." << c.to;
    EXPECT_NEAR(hi, c.zMax, 1e-3f) << c.from << ".." << c.to;
  }
  spline->SetClipRange(0.3f, 0.3f);
  EXPECT_TRUE(Built().vertices.empty()) << "nothing between equal fractions";
  EXPECT_TRUE(Built().indices.empty());
}

TEST_F(SplineMeshTest, ASingleOrNoPointGivesNothingToLay) {
  spline->channels = {Channel(PrimitiveType::Sphere, 3)};
  // One point has a place but no length, so there is nothing to lay copies along; the result is an
  // empty mesh, not copies squeezed into a spot.
  const SplinePoint one[] = {{{1, 2, 3}, 1}};
  computer->SetPoints(one);
  EXPECT_TRUE(Built().vertices.empty());
  computer->SetPoints({});
  EXPECT_TRUE(Built().vertices.empty());
}

TEST_F(SplineMeshTest, ABentSegmentHugsTheCurveAndFacesOutwards) {
  for (const float sideScale : {1.0f, -1.0f}) {  // a mirrored segment must still face out
    SplineMeshChannel c = Channel(PrimitiveType::Cylinder, 6);
    c.rotation = math::Euler(90, 0, 0);  // the cylinder's y along the curve
    // A scale of -1 mirrors the segment, which reverses the winding of its triangles. The build
    // has to turn them back, or the faces would look inwards while the normals look outwards.
    c.scale = {sideScale, 1};
    spline->channels = {c};
    computer->sampleRate = 20;
    const SplinePoint points[] = {{{0, 0, 0}, 1}, {{3, 0, 3}, 1}, {{0, 1, 6}, 1}, {{-3, 0, 9}, 1}};
    computer->SetPoints(points, SplineSpace::Local);
    const Mesh& m = Built();
    const auto& samples = computer->samples();
    for (const MeshVertex& v : m.vertices) {
      // Distance to the nearest sample stands in for distance to the curve. Samples are about 0.2
      // apart at this rate, so a vertex between two of them measures slightly more than the
      // radius; the extra 0.05 allows for that. The object sits at the origin, so samples and
      // vertices can be compared directly.
      float nearest = 1e9f;
      for (const SplineSample& s : samples)
        nearest = std::min(nearest, glm::length(v.position - s.position));
      ASSERT_LT(nearest, 0.5f + 0.05f) << "a cylinder of radius 0.5 about the curve";
    }
    int inward = 0, faces = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex& a = m.vertices[m.indices[t]];
      const MeshVertex& b = m.vertices[m.indices[t + 1]];
      const MeshVertex& d = m.vertices[m.indices[t + 2]];
      const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
      // A triangle without area has no facing, and its cross product would be rounding noise.
      if (glm::length(face) < 1e-6f) continue;
      ++faces;
      // The cross product follows the winding, the summed normals follow the shading; a negative
      // dot product means that they point to opposite sides.
      if (glm::dot(face, a.normal + b.normal + d.normal) < 0) ++inward;
    }
    // Guards the next check, which would pass without meaning if nearly all faces had been
    // skipped.
    EXPECT_GT(faces, 100);
    EXPECT_EQ(inward, 0) << "winding and normals disagree with scale " << sideScale;
  }
}

TEST_F(SplineMeshTest, AskingForAChannelPastTheEndAddsIt) {
  EXPECT_EQ(spline->channelCount(), 0);
  spline->GetChannel(0).count = 7;
  ASSERT_EQ(spline->channelCount(), 1);
  EXPECT_EQ(spline->channels[0].count, 7);
  // Index 2 with one channel present adds two, so the one in between exists as well with its
  // default settings.
  spline->GetChannel(2).count = 2;
  EXPECT_EQ(spline->channelCount(), 3);
  // A negative index gives the first channel instead of failing or adding one.
  EXPECT_EQ(&spline->GetChannel(-1), &spline->channels[0]);
}

TEST_F(SplineMeshTest, ItsRendererDrawsTheBuiltMesh) {
  spline->channels = {Channel(PrimitiveType::Sphere, 2)};
  world.Step();
  const auto* renderer = object->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr) << "added for the mesh to be drawn";
  // The renderer shares the spline's mesh instead of holding a copy, so later rebuilds reach the
  // screen without handing it over again.
  EXPECT_EQ(renderer->DrawnMesh().get(), spline->mesh().get());
  EXPECT_EQ(spline->mesh()->vertices.size(), 2 * Vertices(PrimitiveType::Sphere));
}

// --- when it is rebuilt -----------------------------------------------------------------------

class SplineRebuildTest : public SplineMeshTest {
 protected:
  // By the end of this constructor the mesh is built out to z 10, so revisions read at the start
  // of a test are a settled base to count from.
  SplineRebuildTest() {
    spline->channels = {Channel(PrimitiveType::Box, 2)};
    world.Step();  // the system joins the frame from the next one on
  }
  // The mesh's furthest z, which follows the last point.
  float Reach() const {
    // Unlike Built(), this does not rebuild, so it shows what the frame loop has made so far. An
    // empty mesh gives -1e9.
    float hi = -1e9f;
    for (const MeshVertex& v : spline->mesh()->vertices)
      hi = std::max(hi, v.position.z);
    return hi;
  }
};

TEST_F(SplineRebuildTest, ChangesOfAFrameAreRebuiltOnceBeforeDrawing) {
  const uint64_t samplesBefore = computer->revision(), meshBefore = spline->revision();
  // Points moved in Update and again in LateUpdate; the drawing sees the last ones.
  PhaseHook update = world.phases().Add(Phase::Update, 0, [&] {
    computer->SetPointPosition(2, {0, 0, 12}, SplineSpace::Local);
  });
  PhaseHook late = world.phases().Add(Phase::LateUpdate, 0, [&] {
    computer->SetPointPosition(2, {0, 0, 14}, SplineSpace::Local);
  });
  float drawnReach = 0;
  uint64_t revisionAtAnimate = 0;
  PhaseHook animate =
      world.phases().Add(Phase::Animate, 0, [&] { revisionAtAnimate = spline->revision(); });
  PhaseHook draw = world.phases().Add(Phase::Draw, 0, [&] { drawnReach = Reach(); });
  world.Step();
  EXPECT_EQ(revisionAtAnimate, meshBefore) << "nothing is rebuilt before the pre-draw phase";
  // Two moves in one frame, to 12 and then to 14, must cost one sampling and one mesh build, with
  // the later move winning.
  EXPECT_EQ(computer->revision(), samplesBefore + 1);
  EXPECT_EQ(spline->revision(), meshBefore + 1);
  EXPECT_NEAR(drawnReach, 14, 1e-3f);

  // The moving hooks must go before the idle check, since they would mark the points as changed in
  // each further frame. The two that remain only read.
  update.Reset();
  late.Reset();
  world.Step();
  world.Step();
  EXPECT_EQ(computer->revision(), samplesBefore + 1) << "nothing changed, nothing rebuilt";
  EXPECT_EQ(spline->revision(), meshBefore + 1);
}

TEST_F(SplineRebuildTest, MeshSettingsAloneRebuildTheMeshButNotTheSamples) {
  const uint64_t samplesBefore = computer->revision(), meshBefore = spline->revision();
  // The count is a plain field written through a reference, with no call to announce it; the next
  // step has to notice the difference by itself. The same goes for clipTo below.
  spline->GetChannel(0).count = 5;
  world.Step();
  EXPECT_EQ(spline->revision(), meshBefore + 1);
  EXPECT_EQ(spline->mesh()->vertices.size(), 5 * Vertices(PrimitiveType::Box));
  spline->clipTo = 0.5f;
  world.Step();
  EXPECT_EQ(spline->revision(), meshBefore + 2);
  // Half of a strand 10 long ends at z 5.
  EXPECT_NEAR(Reach(), 5, 1e-3f);
  EXPECT_EQ(computer->revision(), samplesBefore);
}

TEST_F(SplineRebuildTest, ASwitchedOffMeshOrComputerKeepsItsMeshUntilSwitchedOn) {
  // Runs the same steps with the mesh off and then with the computer off, as either one alone must
  // hold back the build.
  for (Component* off : {static_cast<Component*>(spline), static_cast<Component*>(computer)}) {
    const uint64_t meshBefore = spline->revision();
    off->SetEnabled(false);
    // This move happens while one part is off. It must not be lost: the mesh stays at 10 for now
    // and jumps to 20 in the first step after switching on.
    computer->SetPointPosition(2, {0, 0, 20}, SplineSpace::Local);
    world.Step();
    EXPECT_EQ(spline->revision(), meshBefore) << off->Type().name << " off";
    EXPECT_NEAR(Reach(), 10, 1e-3f);
    off->SetEnabled(true);
    world.Step();
    EXPECT_NEAR(Reach(), 20, 1e-3f) << off->Type().name << " back on";
    // Puts the last point back, so that the second pass starts from z 10 as the first did.
    computer->SetPointPosition(2, {0, 0, 10}, SplineSpace::Local);
    world.Step();
    EXPECT_NEAR(Reach(), 10, 1e-3f);
  }
}

TEST_F(SplineRebuildTest, AWorldSpaceMeshStaysPutWhileItsObjectMoves) {
  // The points were stored locally with the object at the origin, so the same numbers now read as
  // world positions.
  computer->space = SplineSpace::World;
  object->transform().localPosition = {0, 0, 2};
  world.Step();
  EXPECT_NEAR(Reach(), 8, 1e-3f) << "world z 10 in the frame of an object at z 2";
  const uint64_t before = spline->revision();
  world.Step();
  EXPECT_EQ(spline->revision(), before) << "standing still needs no rebuild";
  // Vertices are kept in the object's frame, so for a world-space spline a moved object means a
  // rebuild even though no point changed: world z 10 seen from an object at z 4 is 6.
  object->transform().localPosition = {0, 0, 4};
  world.Step();
  EXPECT_NEAR(Reach(), 6, 1e-3f);
}

TEST_F(SplineRebuildTest, RemovingComputerAndMeshLeavesAStaticMeshThatMovesWithTheObject) {
  const std::shared_ptr<Mesh> built = spline->mesh();
  // A copy of the vertices and not only of the pointer: the mesh is refilled in place, so a stray
  // rebuild would otherwise change both sides of the comparison.
  const std::vector<MeshVertex> vertices = built->vertices;
  const uint64_t revision = built->revision();
  world.Destroy(computer);
  world.Destroy(spline);
  world.Step();
  EXPECT_EQ(object->GetComponent<SplineComputer>(), nullptr);
  EXPECT_EQ(object->GetComponent<SplineMesh>(), nullptr);
  const auto* renderer = object->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->DrawnMesh().get(), built.get()) << "the renderer keeps the last mesh";
  object->transform().localPosition = {3, 0, 0};
  world.Step();
  EXPECT_EQ(built->revision(), revision) << "nothing rebuilds it any more";
  ASSERT_EQ(built->vertices.size(), vertices.size());
  // The vertices stay in the object's frame, so moving the object by 3 along x must move each of
  // them by the same amount in the world.
  const glm::mat4 toWorld = object->transform().localToWorldMatrix();
  for (size_t i = 0; i < vertices.size(); ++i)
    EXPECT_NEAR(glm::length(Vector3(toWorld * glm::vec4(built->vertices[i].position, 1)) -
                            (vertices[i].position + Vector3(3, 0, 0))),
                0, 1e-5f);
  // The system must let go of removed parts, or it would go on visiting components that no longer
  // exist.
  EXPECT_EQ(world.GetSystem<SplineSystem>()->computerCount(), 0u);
  EXPECT_EQ(world.GetSystem<SplineSystem>()->meshCount(), 0u);
}

TEST_F(SplineRebuildTest, ADelayedRemovalStillBuildsTheLastPointsFirst) {
  // A frozen piece: points set, then computer and mesh removed a little later; the mesh left
  // behind shows the points, though nobody asked for a rebuild.
  world.Destroy(computer, 0.1f);
  // The delay leaves both parts alive for the coming frame, so the point moved below is still
  // built by the normal frame loop before they go.
  world.Destroy(spline, 0.1f);
  computer->SetPointPosition(2, {0, 0, 16}, SplineSpace::Local);
  // Taken now because `spline` must not be used once the removal has happened.
  const std::shared_ptr<Mesh> built = spline->mesh();
  for (int i = 0; i < 10; ++i)
    world.Step();
  EXPECT_EQ(object->GetComponent<SplineMesh>(), nullptr);
  float hi = -1e9f;
  for (const MeshVertex& v : built->vertices)
    hi = std::max(hi, v.position.z);
  EXPECT_NEAR(hi, 16, 1e-3f);
}

TEST_F(SplineRebuildTest, FramesNobodyDrawsLeaveTheMeshForTheNextDrawnFrame) {
  const uint64_t meshBefore = spline->revision();
  // Stands for frames that are stepped but not shown; building a mesh for them would be wasted
  // work.
  world.SetFrameDrawn(false);
  computer->SetPointPosition(2, {0, 0, 14}, SplineSpace::Local);
  for (int i = 0; i < 3; ++i)
    world.Step();
  EXPECT_EQ(spline->revision(), meshBefore);
  EXPECT_NEAR(Reach(), 10, 1e-3f);
  // Evaluating the curve brings its samples up to date on demand, so game logic sees the new end
  // at 14 while the mesh still reaches 10.
  EXPECT_NEAR(computer->Evaluate(1).position.z, 14, 1e-3f) << "the curve itself is never late";
  world.SetFrameDrawn(true);
  world.Step();
  EXPECT_EQ(spline->revision(), meshBefore + 1) << "one build for all the frames undrawn";
  EXPECT_NEAR(Reach(), 14, 1e-3f);
}

TEST_F(SplineRebuildTest, AMeshLeavingAfterUndrawnFramesKeepsTheSplineAsItStands) {
  // The test holds the mesh itself and measures through it, since Reach() goes through `spline`,
  // which the last case destroys.
  const std::shared_ptr<Mesh> built = spline->mesh();
  const auto reach = [&] {
    float hi = -1e9f;
    for (const MeshVertex& v : built->vertices)
      hi = std::max(hi, v.position.z);
    return hi;
  };
  struct Case {
    const char* what;
    std::function<void()> leave, comeBack;
  };
  // The removal has to stay last: nothing brings the component back, and the cases before it still
  // use it.
  const Case cases[] = {
      {"switched off", [&] { spline->SetEnabled(false); }, [&] { spline->SetEnabled(true); }},
      {"object deactivated", [&] { object->SetActive(false); }, [&] { object->SetActive(true); }},
      {"removed", [&] { world.Destroy(spline); }, nullptr},
  };
  float z = 10;
  for (const Case& c : cases) {
    // The end moves 2 further for each case, to 12, 14 and 16, so a mesh left over from the case
    // before cannot pass for a new one.
    z += 2;
    world.SetFrameDrawn(false);
    computer->SetPointPosition(2, {0, 0, z}, SplineSpace::Local);
    world.Step();
    EXPECT_NEAR(reach(), z - 2, 1e-3f) << c.what << ": not built while nobody draws";
    c.leave();
    // No step lies between leaving and this check, so the pending change must be built by the act
    // of leaving itself. Afterwards the renderer may go on showing a mesh that nothing updates.
    EXPECT_NEAR(reach(), z, 1e-3f) << c.what;
    world.SetFrameDrawn(true);
    world.Step();
    // An empty std::function throws when called, so the removal case is skipped here.
    if (c.comeBack) c.comeBack();
    world.Step();
  }
  ASSERT_EQ(object->GetComponent<SplineMesh>(), nullptr);
}

TEST_F(SplineRebuildTest, AnObjectDestroyedAfterUndrawnFramesBuildsNothingMore) {
  const uint64_t meshBefore = spline->revision();
  world.SetFrameDrawn(false);
  computer->SetPointPosition(2, {0, 0, 14}, SplineSpace::Local);
  world.Step();
  // Unlike removing the mesh component alone, this takes the renderer away too, so a last build
  // would be work for a mesh that nobody can see.
  world.Destroy(object);
  // Read before the next step, while the destroyed component can still be asked.
  EXPECT_EQ(spline->revision(), meshBefore);
  // Lets the world finish the destruction with a change still pending.
  world.Step();
}

TEST_F(SplineRebuildTest, AnInactiveObjectLeavesTheFrameAndComesBack) {
  SplineSystem* system = world.GetSystem<SplineSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->computerCount(), 1u);
  object->SetActive(false);
  // Checked without a step: the parts sign off within SetActive itself and, further down, sign on
  // again in the same way, exactly once each.
  EXPECT_EQ(system->computerCount(), 0u);
  EXPECT_EQ(system->meshCount(), 0u);
  object->SetActive(true);
  EXPECT_EQ(system->computerCount(), 1u);
  EXPECT_EQ(system->meshCount(), 1u);
  world.Destroy(object);
  EXPECT_EQ(system->computerCount(), 0u) << "leaves as soon as it is destroyed";
  world.Step();
}

}  // namespace
