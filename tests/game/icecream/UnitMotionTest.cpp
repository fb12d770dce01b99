// How a unit moves on its own: the spin of a thrown unit, the un-mirroring at start-up and the
// frame-counted size pulses.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

// --- throwing ----------------------------------------------------------------------------------

class IceCreamThrowTest : public IceCreamFixture, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // Throws `u` (the column's front unit) with the random generator at `seed`; velocity and
  // angular velocity after one physics step.
  std::pair<fl::Vector3, fl::Vector3> ThrowFront(fl::GameObject* u, uint32_t seed) {
    EXPECT_EQ(crowd->soldiers.back().get(), u);
    fl::Random::InitState(seed);
    crowd->RemoveSoldier(u, false);
    Frames(1);
    auto* body = u->GetComponent<fl::Rigidbody>();
    return {body->velocity, body->angularVelocity};
  }
};

TEST_P(IceCreamThrowTest, AnExchangedUnitSpinsFourTimesHarder) {
  const uint32_t seed = GetParam();
  const auto [plainV, plainW] = ThrowFront(column[3], seed);
  fl::GameObject* exchanged = Join("Exchanged");
  Frames(1);
  UnitOf(exchanged).Replace();
  ASSERT_TRUE(UnitOf(exchanged).exchanged);
  const auto [swappedV, swappedW] = ThrowFront(exchanged, seed);

  ASSERT_GT(glm::length(plainW), 0.1f);
  EXPECT_NEAR(glm::length(swappedW) / glm::length(plainW), 4, 1e-3);
  EXPECT_NEAR(glm::length(glm::normalize(swappedW) - glm::normalize(plainW)), 0, 1e-4)
      << "about the same axis";
  EXPECT_NEAR(glm::length(swappedV - plainV), 0, 1e-4) << "and flung the same way";
}

INSTANTIATE_TEST_SUITE_P(IceCream, IceCreamThrowTest, ::testing::Values(1u, 7u, 2024u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

// --- un-mirroring ----------------------------------------------------------------------------

struct MirrorCase {
  const char* name;
  float parentX;  // x scale of the chunk the unit is placed in
  float ownX;     // the unit's own x scale
  float ownAfter;
};
void PrintTo(const MirrorCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamMirrorTest : public IceCreamFixture,
                           public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(IceCreamMirrorTest, NoUnitStaysMirrored) {
  const MirrorCase& c = GetParam();
  fl::GameObject* chunk = world->CreateObject("Chunk");
  chunk->transform().localPosition = {30, 0, 0};
  chunk->transform().localScale = {c.parentX, 1, 1};
  fl::GameObject* u = MakeUnit("Placed", {0, 0.5f, 0}, &chunk->transform());
  u->transform().localScale.x = c.ownX;
  Frames(1);
  EXPECT_FLOAT_EQ(u->transform().localScale.x, c.ownAfter);
  EXPECT_GT(u->transform().lossyScale().x, 0);
}

INSTANTIATE_TEST_SUITE_P(IceCream, IceCreamMirrorTest,
                         ::testing::Values(MirrorCase{"InAMirroredChunk", -1, 0.4f, -0.4f},
                                           MirrorCase{"MirroredItself", 1, -0.4f, 0.4f},
                                           MirrorCase{"MirroredTwiceIsUpright", -1, -0.4f, -0.4f},
                                           MirrorCase{"Upright", 1, 0.4f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- size pulses -----------------------------------------------------------------------------

struct PulseCase {
  const char* name;
  std::function<void(IceCreamController&)> start;
  float scaleK;  // per-axis scale increment
  int n;         // frames of the swell, and again of the settle
  float from = 0.4f;
};
void PrintTo(const PulseCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamPulseTest : public IceCreamFixture,
                          public ::testing::WithParamInterface<PulseCase> {};

TEST_P(IceCreamPulseTest, ASizePulseSwellsForNFramesAndSettlesAtTheRestScaleAfterTwoN) {
  const PulseCase& c = GetParam();
  fl::GameObject* u = MakeLoose("Loose");
  u->transform().localScale = fl::Vector3(c.from);
  // The expected scale after each frame: the swell adds scaleK x 0.04 x (n - i) / n on the
  // frame of step i (the first right away), then the settle eases back over n frames.
  std::vector<float> expected;
  float s = c.from;
  for (int i = 0; i < c.n; ++i)
    expected.push_back(s += c.scaleK * 0.04f * float(c.n - i) / float(c.n));
  const float peak = s;
  for (int i = 0; i < c.n; ++i)
    expected.push_back(fl::math::Lerp(peak, 0.4f, float(i) / float(c.n)));
  expected.push_back(0.4f);

  c.start(UnitOf(u));
  for (size_t f = 0; f < expected.size(); ++f) {
    if (f > 0) Frames(1);
    ASSERT_NEAR(u->transform().localScale.x, expected[f], 1e-5) << "frame " << f;
    ASSERT_FLOAT_EQ(u->transform().localScale.y, u->transform().localScale.x);
  }
  EXPECT_EQ(u->transform().localScale, fl::Vector3(0.4f)) << "exactly the rest scale";
  Frames(5);
  EXPECT_EQ(u->transform().localScale, fl::Vector3(0.4f)) << "and the pulse is over";
}

INSTANTIATE_TEST_SUITE_P(
    IceCream, IceCreamPulseTest,
    ::testing::Values(
        PulseCase{"ScaleOneFor08", [](IceCreamController& u) { u.Scale(1, 0.8f); }, 0.45f, 8},
        PulseCase{"ScaleOneAndAHalfFor05", [](IceCreamController& u) { u.Scale(1.5f, 0.5f); },
                  0.45f * 1.5f, 5},
        PulseCase{"HalfFrameCountRoundsToEven", [](IceCreamController& u) { u.Scale(2, 0.25f); },
                  0.9f, 2},
        PulseCase{"ExchangePulse", [](IceCreamController& u) { u.Replace(); }, 0.5f, 8},
        PulseCase{"FromALargerScale", [](IceCreamController& u) { u.Scale(1, 0.8f); }, 0.45f, 8,
                  0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace columntest
