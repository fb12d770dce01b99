/*
 * Sets pairs of layers to ignore each other, in code and from JSON, and reads back what collides
 * and what the layers are called. The tests hold three rules: a pair counts in both orders, a load
 * replaces all earlier settings, and a load that fails throws a ContentError with the place of the
 * fault and leaves the matrix as it was. The last test loads the game's own physics.json through
 * an environment variable.
 */
#include <cstdlib>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/physics/LayerMatrix.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

TEST(LayerMatrixTest, EverythingCollidesUntilAPairIsIgnored) {
  LayerMatrix m;
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b)
      ASSERT_TRUE(m.Collides(a, b)) << a << " " << b;
  m.SetIgnore(20, 8);
  EXPECT_FALSE(m.Collides(8, 20));
  EXPECT_FALSE(m.Collides(20, 8));
  EXPECT_TRUE(m.Collides(8, 8));
  // A mask has one bit per layer that collides, so ignoring layer 20 clears bit 20 alone.
  EXPECT_EQ(m.CollisionMask(8), ~(1u << 20));
  m.SetIgnore(8, 20, false);
  EXPECT_TRUE(m.Collides(20, 8));
  EXPECT_FALSE(m.Collides(8, 32)) << "no layer 32";
}

TEST(LayerMatrixTest, LoadsNamesAndIgnoredPairsByNameOrNumber) {
  LayerMatrix m;
  // Set first so that the load has something to remove.
  m.SetIgnore(1, 2);  // replaced by what is loaded
  // A name's place in the list is its layer number: "Unit" is the ninth entry and so layer 8. An
  // empty entry leaves that layer unnamed, and looking up the empty name gives -1.
  m.Load(nlohmann::json::parse(R"({
    "layers": ["Default", "", "", "", "", "", "", "", "Unit", "", "", "", "", "", "", "Hole"],
    "ignore": [["Unit", "Hole"], [3, 3]]
  })"));
  EXPECT_EQ(m.NameToLayer("Unit"), 8);
  EXPECT_EQ(m.LayerName(15), "Hole");
  EXPECT_EQ(m.NameToLayer("UI"), -1) << "names come only from the file";
  EXPECT_EQ(m.NameToLayer(""), -1);
  EXPECT_FALSE(m.Collides(15, 8));
  EXPECT_FALSE(m.Collides(3, 3));
  EXPECT_TRUE(m.Collides(1, 2));
}

TEST(LayerMatrixTest, ALayerMayCarrySeveralNames) {
  LayerMatrix m;
  const uint64_t before = m.revision();
  m.Load(nlohmann::json::parse(R"({
    "layers": ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ["Hole", "Enemy"]],
    "ignore": [["Enemy", "Hole"]]
  })"));
  EXPECT_NE(m.revision(), before) << "readers that cached names must look again";
  EXPECT_EQ(m.NameToLayer("Hole"), 15);
  EXPECT_EQ(m.NameToLayer("Enemy"), 15);
  // Where one name is asked for, the first in the list is given.
  EXPECT_EQ(m.LayerName(15), "Hole");
  EXPECT_EQ(m.LayerNames(15), (std::vector<std::string>{"Hole", "Enemy"}));
  // Both names stand for layer 15, so the ignored pair is the layer with itself.
  EXPECT_FALSE(m.Collides(15, 15));
}

// The pointer is the JSON path the error must report, with the empty string for the document as a
// whole.
struct BadCase {
  const char* json;
  const char* pointer;
};

class LayerMatrixErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LayerMatrixErrorTest, BadContentNamesWhereItIs) {
  LayerMatrix m;
  // A setting from before the load, to show afterwards that a failed load has not touched it.
  m.SetIgnore(4, 5);
  try {
    m.Load(nlohmann::json::parse(GetParam().json));
    FAIL() << "accepted " << GetParam().json;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "physics.json");
    EXPECT_EQ(e.pointer(), GetParam().pointer);
  }
  EXPECT_FALSE(m.Collides(4, 5)) << "a failed load changes nothing";
}

// 4294967301 is 2^32 + 5. Cut to 32 bits it would pass as layer 5, so the range must be checked on
// the full number.
INSTANTIATE_TEST_SUITE_P(
    Content, LayerMatrixErrorTest,
    ::testing::Values(BadCase{R"([])", ""}, BadCase{R"({"layer": []})", "/layer"},
                      BadCase{R"({"layers": "Unit"})", "/layers"},
                      BadCase{R"({"layers": ["A", 3]})", "/layers/1"},
                      BadCase{R"({"layers": ["A", ["B", ""]]})", "/layers/1/1"},
                      BadCase{R"({"layers": ["A", ["B", "A"]]})", "/layers/1/1"},
                      BadCase{R"({"ignore": [[1]]})", "/ignore/0"},
                      BadCase{R"({"ignore": [[4294967301, 1]]})", "/ignore/0/0"},
                      BadCase{R"({"ignore": [[1, 32]]})", "/ignore/0/1"},
                      BadCase{R"({"ignore": [["Nope", 1]]})", "/ignore/0/0"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      // Test names may not be empty, so the root gets a word. The index keeps names apart where
      // two cases share a path, such as /layers/1/1.
      const std::string at = *info.param.pointer ? info.param.pointer : "Root";
      return "Case" + std::to_string(info.index) + "At" + frostline::testing::CaseName(at);
    });

TEST(LayerMatrixTest, TheGamesFileLoads) {
  const char* root = std::getenv("FROSTLINE_CONTENT");
  // A path cannot be built from a null pointer, so the test ends here when the variable is unset.
  ASSERT_NE(root, nullptr);
  LayerMatrix m;
  m.LoadFile(std::filesystem::path(root) / "physics.json");
  EXPECT_EQ(m.NameToLayer("Unit"), 8);
  EXPECT_EQ(m.NameToLayer("Ground"), 23);
  EXPECT_EQ(m.NameToLayer("ReviveBlocker"), 31);
  EXPECT_TRUE(m.Collides(8, 17)) << "units reach the end-of-run line";
  EXPECT_TRUE(m.Collides(20, 23)) << "the fallen and the dead still land on the ground";
  EXPECT_FALSE(m.Collides(20, 20));
}

}  // namespace
