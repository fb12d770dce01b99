/*
 * Loads splines from JSON and checks the components that come out, the mesh they build, and the
 * errors for bad content. The fixture writes small template files into a temporary directory, and
 * a ContentLoader given that directory turns them into objects in the fixture's world. Templates
 * are then copied with Instantiate, since a copy has to carry the settings over and build a mesh
 * of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

using namespace fl;

namespace {

class SplineContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the test's name, so tests of this fixture running in separate
    // processes do not overwrite each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("fl_spline_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, as TearDown would not have run then.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    Write("templates/segment.json",
          R"({"name": "Segment", "components": [{"type": "MeshRenderer", "mesh": "cone"}]})");
    Write("templates/strand.json", R"({"name": "Strand", "components": [
        {"type": "SplineComputer", "space": "world", "sampleRate": 5,
         "points": [[0, 0, 0], {"position": [0, 0, 4], "size": 0.5}, {"size": 2}]},
        {"type": "SplineMesh", "clipTo": 0.5, "channels": [
          {"mesh": "cylinder", "count": 4, "scale": [0.5, 0.25], "offset": [0, 0.1],
           "rotation": [90, 0, 0]},
          {"source": {"asset": "templates/segment"}, "count": 2}]},
        {"type": "MeshRenderer", "mesh": "none"}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a loader opens it.
    std::ofstream(dir / file) << text;
  }
  // The content error for a scene holding one object with these components.
  ContentError ErrorFor(const std::string& components) {
    // The components go into the first object of the scene, which is why the expected pointers
    // start with /objects/0/components/0.
    Write("scene.json", R"({"objects": [{"name": "A", "components": [)" + components + "]}]}");
    ContentLoader loader(world, dir);
    try {
      loader.BuildScene("scene.json");
    } catch (const ContentError& e) {
      return e;
    }
    // Reached only when loading did not throw. The failure is recorded and an empty error
    // returned, so the caller's remaining cases still run.
    ADD_FAILURE() << "loaded: " << components;
    return ContentError("", "", "");
  }

  std::filesystem::path dir;
  World world;
};

TEST_F(SplineContentTest, ATemplateDeclaresAStrandAndEveryCopyBuildsIt) {
  ContentLoader loader(world, dir);
  GameObject& strand = loader.Asset("templates/strand");
  const auto* c = strand.GetComponent<SplineComputer>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->space, SplineSpace::World);
  EXPECT_EQ(c->sampleRate, 5);
  // The template writes its points in three forms: a bare position, an object with both fields,
  // and an object with a size alone, whose position falls back to the origin.
  ASSERT_EQ(c->pointCount(), 3);
  EXPECT_EQ(c->points()[1].position, Vector3(0, 0, 4));
  EXPECT_EQ(c->points()[1].size, 0.5f);
  EXPECT_EQ(c->points()[2].position, Vector3(0, 0, 0)) << "a point without a position";
  EXPECT_EQ(c->points()[2].size, 2);
  const auto* m = strand.GetComponent<SplineMesh>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->clipTo, 0.5f);
  ASSERT_EQ(m->channelCount(), 2);
  EXPECT_EQ(m->channels[0].mesh, PrimitiveType::Cylinder);
  EXPECT_EQ(m->channels[0].scale, Vector2(0.5f, 0.25f));
  EXPECT_EQ(m->channels[0].offset, Vector2(0, 0.1f));
  // Compared by address: the channel must resolve to the very mesh drawn by the segment template's
  // renderer, not to an equal one.
  EXPECT_EQ(m->channels[1].Segment(), PrimitiveMesh(PrimitiveType::Cone).get());

  GameObject* copy = Instantiate(strand, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
  world.Step();
  world.Step();  // the spline system made by the copy joins the frame from the next one on
  const auto* built = copy->GetComponent<SplineMesh>();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(copy->GetComponent<SplineComputer>()->pointCount(), 3);
  // Clipping does not drop copies: with clipTo at 0.5, all four cylinders and both cones are laid
  // within the remaining half.
  EXPECT_EQ(built->mesh()->vertices.size(),
            4 * PrimitiveMesh(PrimitiveType::Cylinder)->vertices.size() +
                2 * PrimitiveMesh(PrimitiveType::Cone)->vertices.size());
  // The template's renderer has the mesh "none", so what it draws can only have come from the
  // spline mesh.
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->DrawnMesh().get(), built->mesh().get());
  float reach = 0;
  for (const MeshVertex& v : built->mesh()->vertices)
    reach = std::max(reach, v.position.z);
  // Three points make two segments, so fraction 0.5 is the second point, at z 4.
  EXPECT_NEAR(reach, 4, 1e-3f) << "clipped at the middle point";
}

TEST_F(SplineContentTest, AChannelSourceInsideTheCopyPointsAtTheCopy) {
  Write("templates/local_source.json", R"({"name": "Strand", "components": [
      {"type": "SplineComputer", "points": [[0, 0, 0], [0, 0, 2]]},
      {"type": "SplineMesh", "channels": [{"source": {"ref": "Segment"}}]}],
      "children": [{"name": "Segment", "components": [{"type": "MeshRenderer"}]}]})");
  ContentLoader loader(world, dir);
  GameObject& original = loader.Asset("templates/local_source");
  GameObject* copy = Instantiate(original);
  const auto* segment =
      copy->transform().Find("Segment")->gameObject().GetComponent<MeshRenderer>();
  // The channel refers to a child by name. Had the copy kept the original's pointer, it would
  // depend on another object's renderer, so the address must be that of the copy's own child.
  EXPECT_EQ(copy->GetComponent<SplineMesh>()->channels[0].source.get(), segment);
}

TEST_F(SplineContentTest, BadSplineContentIsReportedWhereItIsWritten) {
  // The pointer names the exact JSON value at fault, down to the array element or key, and
  // `mentions` is a piece of the text saying what was expected there. For a misspelt key such as
  // "pos" or "colour", that text has to offer a valid key.
  struct Case {
    const char* components;
    const char* pointer;
    const char* mentions;
  };
  for (const Case& c : {
           Case{R"({"type": "SplineComputer", "space": "sideways"})",
                "/objects/0/components/0/space", "\"local\""},
           Case{R"({"type": "SplineComputer", "points": [[0, 0]]})",
                "/objects/0/components/0/points/0", "3 numbers"},
           Case{R"({"type": "SplineComputer", "points": [{"pos": [0, 0, 0]}]})",
                "/objects/0/components/0/points/0/pos", "position"},
           Case{R"({"type": "SplineMesh", "channels": [{"count": 1.5}]})",
                "/objects/0/components/0/channels/0/count", "integer"},
           Case{R"({"type": "SplineMesh", "channels": [{"mesh": "torus"}]})",
                "/objects/0/components/0/channels/0/mesh", "\"sphere\""},
           Case{R"({"type": "SplineMesh", "channels": [{"colour": 1}]})",
                "/objects/0/components/0/channels/0/colour", "count"},
       }) {
    const ContentError e = ErrorFor(c.components);
    EXPECT_EQ(e.pointer(), c.pointer) << c.components;
    EXPECT_NE(e.expected().find(c.mentions), std::string::npos) << e.expected();
  }
}

}  // namespace
