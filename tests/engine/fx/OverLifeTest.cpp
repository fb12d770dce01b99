/*
 * Checks what happens to particles as they age: how far gravity pulls them, and how their colour
 * and size follow gradients and curves. The tests set fields on the fixture's system, emit, step
 * whole frames, and compare particles with values worked out by hand. Ages come from frame counts
 * at 60 frames a second, so changing the step or a lifetime changes the expected numbers too. One
 * test evaluates a gradient directly, without emitting anything.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/fx/FxFixture.h"

using fl::Color;
using fl::ColorGradient;
using fl::Vector3;
using fltest::FxTest;

namespace {

// --- gravity ---------------------------------------------------------------------------------

struct FallCase {
  const char* name;
  float modifier;
  Vector3 tilt;        // Euler angles of the emitter, degrees
  bool physics;        // a physics world with gravity (0, -2, 0); else the default 9.81
  float expectedDrop;  // after one second
};
void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.name;
}

class FallTest : public FxTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, ParticlesFallStraightDownByTheModifiedGravity) {
  const FallCase& c = GetParam();
  if (c.physics) fl::PhysicsWorld::Install(world).SetGravity({0, -2, 0});
  emitter->transform().localPosition = {0, 10, 0};
  emitter->transform().localRotation = fl::math::Euler(c.tilt);
  system->gravityModifier = c.modifier;
  system->Emit(Vector3(0));
  Frames(60);
  // Read through WorldPosition because in local space the stored position is relative to the
  // turned emitter, where a straight fall looks slanted.
  const Vector3 at = WorldPosition(0);
  // Stepped forward a frame at a time, the drop overshoots g/2 by g * dt / 2 (a fiftieth).
  EXPECT_NEAR(at.y, 10 - c.expectedDrop, 0.02f * c.expectedDrop + 1e-4f);
  // Sideways drift would show in the tilted case if gravity were applied along the emitter's axes
  // instead of the world's.
  EXPECT_NEAR(at.x, 0, 1e-4f);
  EXPECT_NEAR(at.z, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Fx, FallTest,
    ::testing::Values(
        FallCase{"NoGravity", 0, {0, 0, 0}, false, 0},
        FallCase{"Full", 1, {0, 0, 0}, false, 9.81f / 2},
        FallCase{"Half", 0.5f, {0, 0, 0}, false, 9.81f / 4},
        FallCase{"ThePhysicsWorldsGravity", 1, {0, 0, 0}, true, 1},
        FallCase{"DownInTheWorldWhateverTheEmittersTurn", 1, {30, 45, 70}, false, 9.81f / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// --- colour, alpha and size over life ------------------------------------------------------

TEST_F(FxTest, ColourAndAlphaFollowTheGradientTimesTheStartColour) {
  system->startLifetime = 1;
  system->startColor = {1, 1, 1, 0.5f};
  system->colorOverLifetime = ColorGradient::StartEnd({1, 0, 0, 1}, {0, 0, 1, 0});
  system->Emit(1);
  const auto colour = [&] { return system->particles()[0].color; };
  EXPECT_EQ(colour(), (Color{1, 0, 0, 0.5f})) << "at birth";
  // 30 frames are 0.5 s of a 1 s life, so the gradient gives (0.5, 0, 0.5, 0.5), and the start
  // alpha of 0.5 brings alpha to 0.25.
  Frames(30);
  EXPECT_NEAR(colour().r, 0.5f, 1e-3f);
  EXPECT_NEAR(colour().g, 0, 1e-6f);
  EXPECT_NEAR(colour().b, 0.5f, 1e-3f);
  EXPECT_NEAR(colour().a, 0.25f, 1e-3f) << "half-way faded, times the start alpha";
  // Frame 57 of 60: the gradient's alpha is down to 3/60, halved by the start alpha to 0.025.
  // Stopping short of 60 keeps the particle alive to be read.
  Frames(27);
  EXPECT_NEAR(colour().a, 0.5f * 3 / 60, 1e-3f);
}

TEST_F(FxTest, AGradientOfSeveralKeysBlendsBetweenNeighbours) {
  // The keys are given out of order on purpose; the gradient has to blend by time, not by position
  // in the list.
  const ColorGradient g(
      {{1, Color{0, 0, 1, 1}}, {0, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 0}}});
  EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 1}));
  const Color quarter = g.Evaluate(0.25f);
  // 0.25 lies half-way between the red key at 0 and the clear green one at 0.5, so red, green and
  // alpha are each 0.5.
  EXPECT_NEAR(quarter.r, 0.5f, 1e-6f);
  EXPECT_NEAR(quarter.g, 0.5f, 1e-6f);
  EXPECT_NEAR(quarter.a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(0.5f), (Color{0, 1, 0, 0}));
  EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 1}));
  EXPECT_EQ(ColorGradient().Evaluate(0.3f), (Color{1, 1, 1, 1})) << "none leaves the start colour";
}

TEST_F(FxTest, SizeFollowsItsCurveOverLife) {
  system->startLifetime = 2;
  system->startSize = 0.4f;
  system->sizeOverLifetime = fl::AnimationCurve::Linear(0, 1, 1, 0);
  system->Emit(1);
  EXPECT_FLOAT_EQ(system->particles()[0].size, 0.4f);
  // 90 frames are 1.5 s of a 2 s life: the curve is at 0.25, and 0.4 * 0.25 = 0.1.
  Frames(90);
  EXPECT_NEAR(system->particles()[0].size, 0.1f, 1e-3f);
}

TEST_F(FxTest, ARandomStartColourLiesBetweenTheTwoColours) {
  system->startColor = {1, 0, 0, 1};
  system->startColor2 = {0, 0, 1, 0};
  system->randomStartColor = true;
  system->Emit(200);
  float lowest = 1, highest = 0;
  for (const auto& p : system->particles()) {
    // One random factor must serve all channels: at a quarter of the way the colour is (0.75, 0,
    // 0.25, 0.75). Separate draws per channel would break both sums.
    ASSERT_NEAR(p.color.r + p.color.b, 1, 1e-5f);
    ASSERT_NEAR(p.color.a, p.color.r, 1e-5f);
    ASSERT_EQ(p.color.g, 0);
    lowest = std::min(lowest, p.color.r);
    highest = std::max(highest, p.color.r);
  }
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
}

}  // namespace
