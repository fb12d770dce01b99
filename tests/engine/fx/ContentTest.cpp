/*
 * Checks how the fields of a particle system are read from scene JSON, which defaults remain for
 * fields left out, and how bad values are reported. The fixture wraps a fragment of JSON in a
 * one-object scene, writes it to a temporary folder and loads it into a world through the content
 * loader. Tests then either inspect the component that was built or catch the error and compare
 * its pointer and expected text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

// A particle system written in a scene file, loaded by the content loader.
class ParticleContentTest : public ::testing::Test {
 protected:
  ParticleContentTest() {
    // The process id and test name keep tests that run at the same time in separate processes from
    // sharing a folder.
    dir = std::filesystem::temp_directory_path() /
          ("fl_fx_content_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name of a parameterized test contains a slash, which makes the path two folders deep, so
    // the parent has to be created as well.
    std::filesystem::create_directories(dir);
  }
  ~ParticleContentTest() override { std::filesystem::remove_all(dir); }

  // Builds a scene of one object "P" with a ParticleSystem of these fields (a JSON object's
  // inside, after "type"), as a scene load does: handlers wait until everything is built.
  void Build(const std::string& fields) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loader opens it. The comma is added only when there are fields, since a trailing
    // one would not be valid JSON.
    std::ofstream(dir / "scene.json")
        << R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem")" +
               (fields.empty() ? "" : ", " + fields) + "}]}]}";
    ContentLoader loader(world, dir);
    world.Build([&] { loader.BuildScene("scene.json"); });
  }

  std::filesystem::path dir;
  World world;
};

TEST_F(ParticleContentTest, EveryFieldLoads) {
  // Covers several notations at once: colours as hex text and as number arrays, bursts as pairs
  // and as objects, and layers as a list of indices.
  Build(R"("duration": 2, "looping": false, "playOnAwake": true, "startLifetime": 3,
    "startSpeed": 4, "startSize": 0.5, "startColor": "#FF0000", "startColor2": [0, 0, 1, 0.5],
    "randomStartColor": true, "gravityModifier": 0.25, "simulationSpace": "world",
    "maxParticles": 50, "rateOverTime": 12, "burstCount": 7,
    "bursts": [[0.5, 3], {"time": 1, "count": 2, "cycles": 4, "interval": 0.2}],
    "shape": {"type": "cone", "angle": 15, "radius": 0.3},
    "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "sizeOverLifetime": [[0, 1], [1, 0]],
    "collision": {"enabled": true, "collidesWith": [9, 10], "collidesWithTriggers": true,
                  "bounce": 0.5, "dampen": 0.2, "lifetimeLoss": 1,
                  "sendCollisionMessages": true})");
  const auto* s = world.Find("P")->GetComponent<ParticleSystem>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->duration, 2);
  EXPECT_FALSE(s->looping);
  EXPECT_TRUE(s->playOnAwake);
  EXPECT_EQ(s->startLifetime, 3);
  EXPECT_EQ(s->startSpeed, 4);
  EXPECT_EQ(s->startSize, 0.5f);
  // Six hex digits give no alpha, which then becomes 1.
  EXPECT_EQ(s->startColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(s->startColor2, (Color{0, 0, 1, 0.5f}));
  EXPECT_TRUE(s->randomStartColor);
  EXPECT_EQ(s->gravityModifier, 0.25f);
  EXPECT_EQ(s->simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(s->maxParticles, 50);
  EXPECT_EQ(s->rateOverTime, 12);
  EXPECT_EQ(s->burstCount, 7);
  // The short form gives only time and count; cycles and interval fall back to 1 and 0.01. The
  // object form sets all four.
  EXPECT_EQ(s->bursts, (std::vector<ParticleBurst>{{0.5f, 3, 1, 0.01f}, {1, 2, 4, 0.2f}}));
  EXPECT_EQ(s->shape.type, ParticleShape::Type::Cone);
  EXPECT_EQ(s->shape.angle, 15);
  // Compared exactly, so the number read from the file must end up as the same float as the
  // literal.
  EXPECT_EQ(s->shape.radius, 0.3f);
  // A bare list of two colours runs from the first at birth to the second at the end of life. The
  // eight-digit form carries alpha 0 in its last two digits.
  EXPECT_EQ(s->colorOverLifetime, ColorGradient::StartEnd({1, 1, 1, 1}, {1, 1, 1, 0}));
  EXPECT_EQ(s->sizeOverLifetime.Evaluate(1), 0);
  EXPECT_EQ(s->sizeOverLifetime.Evaluate(0), 1);
  const ParticleCollision& c = s->collision;
  EXPECT_TRUE(c.enabled);
  // Layers 9 and 10 are combined into one mask: 512 + 1024 = 1536.
  EXPECT_EQ(c.collidesWith, 1536);
  EXPECT_TRUE(c.collidesWithTriggers);
  EXPECT_EQ(c.bounce, 0.5f);
  EXPECT_EQ(c.dampen, 0.2f);
  EXPECT_EQ(c.lifetimeLoss, 1);
  EXPECT_TRUE(c.sendCollisionMessages);
  // Only burstCount has fired. No frame has run, so the rate has made nothing and the bursts at
  // 0.5 and 1 are not due.
  EXPECT_EQ(s->particleCount(), 7) << "played on awake as the scene was built";
}

TEST_F(ParticleContentTest, LeftOutFieldsKeepTheirDefaults) {
  Build(
      R"("collision": {"enabled": true}, "colorOverLifetime": [{"time": 0.5, "color": "#00FF00"}])");
  const auto* s = world.Find("P")->GetComponent<ParticleSystem>();
  // A freshly constructed system serves as the reference, so the test follows the defaults when
  // they change.
  const ParticleSystem defaults;
  EXPECT_EQ(s->collision.collidesWith, -1) << "every layer";
  EXPECT_EQ(s->collision.bounce, defaults.collision.bounce);
  EXPECT_FALSE(s->collision.sendCollisionMessages);
  EXPECT_EQ(s->shape, defaults.shape);
  // Time 0 lies before the only key at 0.5, so that key's colour holds there too.
  EXPECT_EQ(s->colorOverLifetime.Evaluate(0), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(s->playOnAwake);
  EXPECT_EQ(s->particleCount(), 0);
}

// A faulty fragment together with the place and the wording its error must report.
struct BadParticles {
  const char* what;
  const char* fields;
  // Appended to the path of the component, so a fault inside a list also names the index of the
  // entry.
  const char* pointer;   // below the component
  const char* expected;  // a piece of the "expected" text
};
void PrintTo(const BadParticles& c, std::ostream* os) {
  *os << c.what;
}

class ParticleContentErrors : public ParticleContentTest,
                              public ::testing::WithParamInterface<BadParticles> {};

TEST_P(ParticleContentErrors, NameThePointerAndWhatWasExpected) {
  const BadParticles& c = GetParam();
  try {
    Build(c.fields);
    // Reached only when the load raised no error, which would otherwise pass unnoticed.
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    // The scene has one object with one component, hence the two zeros.
    EXPECT_EQ(e.pointer(), std::string("/objects/0/components/0") + c.pointer);
    // Only a piece is searched for, so the rest of the wording can change without breaking the
    // case.
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
  }
}

// The layer list fails at index 1 because 9 is valid and 40 is not. The wide mask is 2^32 + 1,
// which cut down to 32 bits would quietly become 1, or layer 0; the accepted range allows both the
// signed and the unsigned way of writing a 32-bit mask. In the gradient with mixed forms the first
// entry settles the form, so the error points at the second.
INSTANTIATE_TEST_SUITE_P(
    Fx, ParticleContentErrors,
    ::testing::Values(
        BadParticles{"unknown shape", R"("shape": {"type": "cube"})", "/shape/type", "\"cone\""},
        BadParticles{"cone too wide", R"("shape": {"type": "cone", "angle": 120})", "/shape/angle",
                     "0 to 90"},
        BadParticles{"unknown simulation space", R"("simulationSpace": "screen")",
                     "/simulationSpace", "\"world\""},
        BadParticles{"layer out of range", R"("collision": {"collidesWith": [9, 40]})",
                     "/collision/collidesWith/1", "a layer from 0 to 31"},
        BadParticles{"layer mask wider than 32 bits",
                     R"("collision": {"collidesWith": 4294967297})", "/collision/collidesWith",
                     "a layer mask from -2147483648 to 4294967295"},
        BadParticles{"unknown collision key", R"("collision": {"bounciness": 1})",
                     "/collision/bounciness", "lifetimeLoss"},
        BadParticles{"dampen above one", R"("collision": {"dampen": 2})", "/collision/dampen",
                     "from 0 to 1"},
        BadParticles{"burst of the wrong shape", R"("bursts": [[1, 2, 3]])", "/bursts/0",
                     "[time, count]"},
        BadParticles{"negative burst", R"("bursts": [{"time": 1, "count": -2}])", "/bursts/0",
                     "0 or more"},
        BadParticles{"gradient key without a colour", R"("colorOverLifetime": [{"time": 0}])",
                     "/colorOverLifetime/0", "\"color\""},
        BadParticles{"gradient mixing forms",
                     R"("colorOverLifetime": [{"time": 0, "color": "#FFFFFF"}, "#000000"])",
                     "/colorOverLifetime/1", "a key"}),
    frostline::testing::ByWhat());

}  // namespace
