#include <functional>

#include "tests/engine/fx/FxFixture.h"

using fl::ParticleBurst;
using fl::ParticleSystem;
using fltest::FxTest;

namespace {

// --- how many particles a playing system makes ------------------------------------------------

struct EmissionCase {
  const char* name;
  std::function<void(ParticleSystem&)> setUp;
  int frames;  // played for, at 60 frames a second
  int expected;
};

void PrintTo(const EmissionCase& c, std::ostream* os) {
  *os << c.name;
}

class EmissionCountTest : public FxTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionCountTest, CountsFollowTheRateTheBurstsAndTheCycle) {
  const EmissionCase& c = GetParam();
  c.setUp(*system);
  system->Play();
  Frames(c.frames);
  EXPECT_EQ(system->particleCount(), c.expected);
  EXPECT_EQ(system->emitted(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fx, EmissionCountTest,
    ::testing::Values(EmissionCase{"TenPerSecondForASecond",
                                   [](ParticleSystem& s) { s.rateOverTime = 10; }, 60, 10},
                      EmissionCase{"ThirtyPerSecondForHalfASecond",
                                   [](ParticleSystem& s) { s.rateOverTime = 30; }, 30, 15},
                      EmissionCase{"RateJustBeforeItsNextParticle",
                                   [](ParticleSystem& s) { s.rateOverTime = 10; }, 5, 0},
                      EmissionCase{"LoopingCyclesKeepTheRate",
                                   [](ParticleSystem& s) {
                                     s.rateOverTime = 10;
                                     s.duration = 0.5f;
                                   },
                                   120, 20},
                      EmissionCase{"ASingleCycleStopsAtItsEnd",
                                   [](ParticleSystem& s) {
                                     s.rateOverTime = 7;
                                     s.duration = 1;
                                     s.looping = false;
                                   },
                                   180, 7},
                      EmissionCase{"BurstCountAtPlay", [](ParticleSystem& s) { s.burstCount = 12; },
                                   0, 12},
                      EmissionCase{"BurstNotYetDue",
                                   [](ParticleSystem& s) {
                                     s.bursts = {ParticleBurst{0.5f, 5, 1, 0.01f}};
                                   },
                                   29, 0},
                      EmissionCase{"BurstOnTime",
                                   [](ParticleSystem& s) {
                                     s.bursts = {ParticleBurst{0.5f, 5, 1, 0.01f}};
                                   },
                                   30, 5},
                      EmissionCase{"BurstAtZeroFiresAtPlay",
                                   [](ParticleSystem& s) {
                                     s.bursts = {ParticleBurst{0, 4, 1, 0.01f}};
                                   },
                                   0, 4},
                      EmissionCase{"RepeatedBurst",
                                   [](ParticleSystem& s) {
                                     s.bursts = {ParticleBurst{0.2f, 2, 3, 0.1f}};
                                   },
                                   60, 6},
                      EmissionCase{"RepeatedBurstHalfWay",
                                   [](ParticleSystem& s) {
                                     s.bursts = {ParticleBurst{0.2f, 2, 3, 0.1f}};
                                   },
                                   20, 4},
                      EmissionCase{"BurstsComeBackEveryCycle",
                                   [](ParticleSystem& s) {
                                     s.duration = 0.5f;
                                     s.bursts = {ParticleBurst{0, 4, 1, 0.01f}};
                                   },
                                   72, 12},
                      EmissionCase{"BurstsOfASingleCycleDoNotComeBack",
                                   [](ParticleSystem& s) {
                                     s.duration = 0.5f;
                                     s.looping = false;
                                     s.bursts = {ParticleBurst{0, 4, 1, 0.01f}};
                                   },
                                   72, 4},
                      EmissionCase{"BurstAfterTheCycleNeverFires",
                                   [](ParticleSystem& s) {
                                     s.duration = 0.5f;
                                     s.looping = false;
                                     s.bursts = {ParticleBurst{0.6f, 4, 1, 0.01f}};
                                   },
                                   60, 0},
                      EmissionCase{"MaxParticlesCapsEverything",
                                   [](ParticleSystem& s) {
                                     s.rateOverTime = 100;
                                     s.burstCount = 3;
                                     s.maxParticles = 5;
                                   },
                                   60, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// --- play, stop, clear, lifetime --------------------------------------------------------------

TEST_F(FxTest, ParticlesDieWhenTheirLifetimeIsOver) {
  system->startLifetime = 0.5f;
  system->burstCount = 10;
  system->Play();
  Frames(29);
  EXPECT_EQ(system->particleCount(), 10);
  Frames(1);
  EXPECT_EQ(system->particleCount(), 0) << "half a second old";
}

TEST_F(FxTest, ParticlesWithoutALifetimeStay) {
  system->startLifetime = 0;
  system->Emit(3);
  Frames(600);
  EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(FxTest, StopEndsTheEmissionAndLetsTheParticlesLiveOn) {
  system->rateOverTime = 10;
  system->startLifetime = 1.5f;
  system->Play();
  Frames(30);
  ASSERT_EQ(system->particleCount(), 5);
  system->Stop();
  EXPECT_FALSE(system->isPlaying());
  Frames(30);
  EXPECT_EQ(system->emitted(), 5) << "no more after Stop";
  EXPECT_EQ(system->particleCount(), 5) << "still alive";
  EXPECT_TRUE(system->IsAlive());
  Frames(61);  // the last one was born on frame 30
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->IsAlive());

  system->Play();
  EXPECT_EQ(system->time(), 0) << "a new cycle";
  Frames(60);
  EXPECT_EQ(system->emitted(), 15);
}

TEST_F(FxTest, ARateChangedWhilePlayingCountsFromThenOn) {
  system->Play();
  Frames(60);
  system->rateOverTime = 10;
  Frames(1);
  EXPECT_EQ(system->particleCount(), 0) << "no backlog for the second at rate 0";
  Frames(59);
  EXPECT_EQ(system->particleCount(), 10);
}

TEST_F(FxTest, PlayWhilePlayingChangesNothing) {
  system->burstCount = 6;
  system->Play();
  Frames(10);
  system->Play();
  EXPECT_EQ(system->particleCount(), 6);
  EXPECT_NEAR(system->time(), 10 * kFrame, 1e-5);
}

TEST_F(FxTest, ClearDropsEveryParticleButKeepsPlaying) {
  system->rateOverTime = 60;
  system->Play();
  Frames(30);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
  Frames(1);
  EXPECT_EQ(system->particleCount(), 1);
}

// --- play on awake --------------------------------------------------------------------------

TEST_F(FxTest, ActivatingASystemThatPlaysOnAwakeStartsIt) {
  fl::GameObject* off = world.CreateObject("Off");
  off->SetActive(false);
  auto* awake = off->AddComponent<ParticleSystem>();
  awake->playOnAwake = true;
  awake->burstCount = 8;
  auto* quiet = off->AddComponent<ParticleSystem>();
  quiet->burstCount = 8;
  Frames(3);
  EXPECT_EQ(awake->particleCount(), 0) << "inactive";

  off->SetActive(true);
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_EQ(awake->particleCount(), 8) << "at once";
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(quiet->particleCount(), 0);
}

TEST_F(FxTest, ASystemThatPlaysOnAwakeStartsAgainWhenReactivatedAfterItsCycle) {
  emitter->SetActive(false);
  system->playOnAwake = true;
  system->looping = false;
  system->duration = 0.1f;
  system->startLifetime = 0.2f;
  system->burstCount = 2;
  emitter->SetActive(true);
  Frames(30);
  ASSERT_FALSE(system->IsAlive());
  emitter->SetActive(false);
  emitter->SetActive(true);
  EXPECT_EQ(system->particleCount(), 2);
  EXPECT_EQ(system->emitted(), 4);
}

TEST_F(FxTest, AnInactiveSystemKeepsItsParticlesStillUntilItIsActiveAgain) {
  system->startSpeed = 2;
  system->Emit(1);
  Frames(1);
  const fl::Vector3 before = system->particles()[0].position;
  emitter->SetActive(false);
  Frames(30);
  EXPECT_EQ(system->particles()[0].position, before) << "not stepped";
  EXPECT_NEAR(system->particles()[0].age, kFrame, 1e-6);
  emitter->SetActive(true);
  Frames(1);
  EXPECT_NEAR(glm::length(system->particles()[0].position - before), 2 * kFrame, 1e-5);
}

TEST_F(FxTest, TheSystemLeavesTheFrameWhenDestroyedOrDisabled) {
  auto& fx = *world.GetSystem<fl::FxSystem>();
  EXPECT_EQ(fx.systems().size(), 1u);
  system->SetEnabled(false);
  EXPECT_TRUE(fx.systems().empty());
  system->SetEnabled(true);
  EXPECT_EQ(fx.systems().size(), 1u);
  fl::Destroy(emitter);
  EXPECT_TRUE(fx.systems().empty()) << "at once, not at the end of the frame";
  Frames(1);
}

TEST_F(FxTest, TimeScaleZeroHoldsEverything) {
  system->rateOverTime = 60;
  system->startSpeed = 1;
  system->Emit(1);
  system->Play();
  fl::Time::timeScale = 0;
  Frames(30);
  fl::Time::timeScale = 1;
  EXPECT_EQ(system->particleCount(), 1);
  EXPECT_EQ(system->particles()[0].position, fl::Vector3(0));
}

// --- emitting at a place ------------------------------------------------------------------------

TEST_F(FxTest, ALocalParticleTravelsWithItsObjectAndAWorldOneStaysBehind) {
  emitter->transform().localPosition = {1, 0, 0};
  fl::GameObject* other = world.CreateObject("WorldEmitter");
  other->transform().localPosition = {1, 0, 0};
  auto* inWorld = other->AddComponent<ParticleSystem>();
  inWorld->simulationSpace = fl::ParticleSimulationSpace::World;
  inWorld->startLifetime = 0;
  system->Emit(fl::Vector3(0, 1, 0));
  inWorld->Emit(fl::Vector3(0, 1, 0));
  EXPECT_EQ(inWorld->particles()[0].position, fl::Vector3(1, 1, 0)) << "kept in world space";

  emitter->transform().localPosition = {5, 0, 0};
  other->transform().localPosition = {5, 0, 0};
  Frames(2);
  EXPECT_EQ(WorldPosition(0), fl::Vector3(5, 1, 0));
  EXPECT_EQ(inWorld->particles()[0].position, fl::Vector3(1, 1, 0));
}

}  // namespace

// A system with a sequence of its own leaves the game's where it was, whatever it draws (a
// shape, a colour per particle), and a copy of it made the same way bursts the same way.
TEST_F(FxTest, ASystemWithItsOwnRandomLeavesTheGamesSequenceAlone) {
  system->ownRandom = true;
  system->randomStartColor = true;
  system->startColor2 = {0, 0, 1, 1};
  system->shape.type = fl::ParticleShape::Type::Cone;
  system->shape.radius = 0.5f;
  fl::Random::InitState(7);
  const float next = fl::Random::Value();
  fl::Random::InitState(7);
  system->Emit(50);
  Frames(3);
  EXPECT_EQ(fl::Random::Value(), next) << "the burst drew from the game's sequence";

  fl::GameObject* other = world.CreateObject("Other");
  auto* twin = other->AddComponent<fl::ParticleSystem>();
  twin->ownRandom = true;
  twin->randomStartColor = true;
  twin->startColor2 = system->startColor2;
  twin->shape = system->shape;
  twin->startLifetime = system->startLifetime;
  twin->Emit(50);
  ASSERT_EQ(twin->particleCount(), 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(twin->particles()[size_t(i)].velocity, system->particles()[size_t(i)].velocity);
    EXPECT_EQ(twin->particles()[size_t(i)].startColor.b,
              system->particles()[size_t(i)].startColor.b);
  }
}

TEST_F(FxTest, ASystemWithoutItDrawsFromTheGamesSequence) {
  fl::Random::InitState(7);
  const float next = fl::Random::Value();
  fl::Random::InitState(7);
  system->Emit(1);
  EXPECT_NE(fl::Random::Value(), next);
}
