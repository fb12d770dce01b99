// Sprinkles from outside the column: the applicator's random rays from above the units in its
// volume, and a shower whose particles leave a sprinkle where they land on a unit.
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "game/icecream/ParticleSpawner.h"
#include "game/icecream/SprinkleRaycaster.h"
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

class SprinkleTest : public IceCreamFixture {
 protected:
  // An applicator 3 over the spot, its volume reaching down over the units there.
  SprinkleRaycaster& Applicator() {
    SprinkleRaycaster* a = nullptr;
    world->Build([&] {
      fl::GameObject* o = world->CreateObject("Applicator");
      o->transform().localPosition = spot + fl::Vector3(0, 3, 0);
      auto* volume = o->AddComponent<fl::BoxCollider>();
      volume->isTrigger = true;
      volume->center = {0, -2.1f, 0};
      volume->size = {2.4f, 1.6f, 2.2f};
      a = o->AddComponent<SprinkleRaycaster>();
    });
    return *a;
  }
  // Where the sprinkles on a unit are, in the world.
  static std::vector<fl::Vector3> Sprinkles(fl::GameObject* u) {
    std::vector<fl::Vector3> out;
    const fl::ParticleSystem& ps = *UnitOf(u).PS;
    for (const auto& p : ps.particles())
      out.push_back(ps.transform().TransformPoint(p.position));
    return out;
  }
  static float Across(const fl::Vector3& a, const fl::Vector3& b) {
    return glm::distance(fl::Vector2(a.x, a.z), fl::Vector2(b.x, b.z));
  }

  const fl::Vector3 spot{-60, 0, 10};
};

// --- the applicator ------------------------------------------------------------------------

struct InsideCase {
  const char* name;
  bool someoneInside;
};
void PrintTo(const InsideCase& c, std::ostream* os) {
  *os << c.name;
}
class SprinkleRayTest : public SprinkleTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(SprinkleRayTest, AnApplicatorCastsRaysOnlyWhileAUnitIsInside) {
  SprinkleRaycaster& a = Applicator();
  // A unit that could be sprinkled, were anyone inside; and one under the applicator but deep
  // down, that the volume may list.
  MakeBeside(spot);
  fl::GameObject* deep = MakeUnit("Deep", spot + fl::Vector3(0, -30, 0));
  Frames(1);
  if (GetParam().someoneInside) a.objs.push_back(&deep->transform());
  // Rays start from random points around the applicator: an applicator that casts none leaves
  // the game's random sequence where it was.
  fl::Random::InitState(7);
  const float reference = fl::Random::Value();
  fl::Random::InitState(7);
  Frames(10);
  const bool untouched = fl::Random::Value() == reference;
  EXPECT_EQ(untouched, !GetParam().someoneInside);
  EXPECT_EQ(UnitOf(deep).hasSprinkles, GetParam().someoneInside);
}

INSTANTIATE_TEST_SUITE_P(IceCream, SprinkleRayTest,
                         ::testing::Values(InsideCase{"NobodyInside", false},
                                           InsideCase{"OneInside", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SprinkleTest, ARayBesideTheUnitsSprinklesTheNearestOneWithinAThird) {
  SprinkleRaycaster& a = Applicator();
  MakeBeside(spot);
  // Listed units far below the surface, so no ray reaches them: only the rule brings sprinkles.
  fl::GameObject* left = MakeUnit("Left", spot + fl::Vector3(-0.2f, -30, 0));
  fl::GameObject* right = MakeUnit("Right", spot + fl::Vector3(0.2f, -30, 0));
  Frames(1);
  a.objs = {&left->transform(), &right->transform()};
  Frames(20);

  for (auto [u, other] : {std::pair{left, right}, std::pair{right, left}}) {
    const auto sprinkles = Sprinkles(u);
    EXPECT_GT(sprinkles.size(), 5u) << u->name;
    for (const fl::Vector3& s : sprinkles) {
      EXPECT_LT(Across(s, u->transform().position()), 0.33f) << u->name;
      EXPECT_LE(Across(s, u->transform().position()), Across(s, other->transform().position()))
          << u->name << ": the nearer unit takes it";
      // Bullet's ray casts against boxes land within a few millimetres of the face.
      EXPECT_NEAR(s.y, 0.5f + kSurfaceTop, 0.015f) << "where the ray landed";
    }
    EXPECT_EQ(UnitOf(u).price, 3) << u->name << " pays once for many sprinkles";
  }
  EXPECT_EQ(Pulses(Impact::Light), 2);

  // A unit that is gone drops out of the list on the way.
  fl::Destroy(left);
  Frames(2);
  ASSERT_EQ(a.objs.size(), 1u);
  EXPECT_EQ(a.objs[0], &right->transform());
}

TEST_F(SprinkleTest, TheVolumeListsEachUnitInsideOnceAndItsRaysLandOnIt) {
  SprinkleRaycaster& a = Applicator();
  fl::GameObject* u = MakeUnit("Passing", spot + fl::Vector3(0, 0.5f, -4));
  Frames(2);
  EXPECT_TRUE(a.objs.empty());
  u->transform().SetPosition(spot + fl::Vector3(0, 0.5f, 0));
  Frames(2);
  ASSERT_EQ(a.objs.size(), 1u) << "its surface is no unit body: listed once";
  EXPECT_EQ(a.objs[0], &u->transform());
  EXPECT_TRUE(UnitOf(u).hasSprinkles);
  for (const fl::Vector3& s : Sprinkles(u)) {
    EXPECT_LE(std::abs(s.x - spot.x), 0.3f + 1e-4) << "on its surface";
    EXPECT_NEAR(s.y, 0.5f + kSurfaceTop, 0.015f);
  }

  u->transform().SetPosition(spot + fl::Vector3(0, 0.5f, 4));
  Frames(2);
  EXPECT_TRUE(a.objs.empty());
  const size_t count = Sprinkles(u).size();
  Frames(5);
  EXPECT_EQ(Sprinkles(u).size(), count) << "no more once it has left";
}

TEST_F(SprinkleTest, RaysAfterASprinkleThatWokeSomethingSeeItTheSameFrame) {
  SprinkleRaycaster& a = Applicator();
  fl::GameObject* u = MakeUnit("Lidded", spot + fl::Vector3(0, 0.5f, 0));
  // The unit's particle object sleeps until the first sprinkle; here it holds a wide lid over
  // the unit. Whatever the first sprinkle wakes is there for every ray after it, not only from
  // the next frame on.
  fl::GameObject& particles = UnitOf(u).PS->gameObject();
  ASSERT_FALSE(particles.activeSelf());
  fl::GameObject* lid =
      Volume("Lid", Layers().unitSurface, spot + fl::Vector3(0, 1.5f, 0), {3, 0.02f, 3});
  lid->transform().SetParent(&particles.transform(), true);
  ASSERT_FALSE(lid->activeInHierarchy());
  a.objs = {&u->transform()};
  Frames(1);

  ASSERT_TRUE(particles.activeSelf());
  const auto sprinkles = Sprinkles(u);
  ASSERT_GE(sprinkles.size(), 2u);
  EXPECT_NEAR(sprinkles[0].y, 0.5f + kSurfaceTop, 0.015f) << "the first lands on the unit";
  for (size_t i = 1; i < sprinkles.size(); ++i)
    EXPECT_NEAR(sprinkles[i].y, 1.5f + 0.01f, 0.015f) << "sprinkle " << i << " is on the lid";
}

// --- the shower ----------------------------------------------------------------------------

struct ShowerCase {
  const char* name;
  bool onAUnit;
};
void PrintTo(const ShowerCase& c, std::ostream* os) {
  *os << c.name;
}
class ShowerTest : public SprinkleTest, public ::testing::WithParamInterface<ShowerCase> {};

TEST_P(ShowerTest, ParticlesLandingOnAUnitLeaveSprinklesAnywhereElseOnlyALogLine) {
  // Straight down onto the spot, dying where they land on a receiving surface.
  fl::ParticleSystem* rain = nullptr;
  world->Build([&] {
    fl::GameObject* o = world->CreateObject("Rain");
    o->transform().localPosition = spot + fl::Vector3(0, 3, 0);
    o->transform().localRotation = fl::math::Euler(90, 0, 0);
    rain = o->AddComponent<fl::ParticleSystem>();
    rain->startSpeed = 4;
    rain->startLifetime = 2;
    rain->shape.type = fl::ParticleShape::Type::Box;
    rain->shape.size = {0.2f, 0.2f, 0};
    rain->collision.enabled = true;
    rain->collision.collidesWith = GameLayers::Mask(Layers().unitSurface);
    rain->collision.collidesWithTriggers = true;
    rain->collision.lifetimeLoss = 1;
    rain->collision.sendCollisionMessages = true;
    o->AddComponent<ParticleSpawner>();
  });
  fl::GameObject* target = nullptr;
  if (GetParam().onAUnit) {
    target = MakeUnit("Catcher", spot + fl::Vector3(0, 0.5f, 0));
  } else {
    target = world->CreateObject("Shelf");
    fl::GameObject* crate =
        Volume("Crate", Layers().unitSurface, spot + fl::Vector3(0, 1, 0), {1, 0.04f, 1});
    crate->transform().SetParent(&target->transform(), true);
  }
  fl::GameObject* aside = MakeUnit("Aside", spot + fl::Vector3(3, 0.5f, 0));
  Frames(1);
  rain->Emit(12);
  Frames(30);

  EXPECT_EQ(rain->particleCount(), 0) << "every drop landed";
  const int lines = Logged(GetParam().onAUnit ? "Catcher" : "Shelf");
  EXPECT_GT(lines, 0) << "the root of what was hit is named";
  EXPECT_FALSE(UnitOf(aside).hasSprinkles);
  if (!GetParam().onAUnit) {
    EXPECT_EQ(lines, int(logLines.size())) << "and nothing else happens";
    EXPECT_EQ(Pulses(Impact::Light), 0);
    return;
  }
  const auto sprinkles = Sprinkles(target);
  EXPECT_EQ(sprinkles.size(), 12u) << "one for every drop";
  for (const fl::Vector3& s : sprinkles) {
    EXPECT_NEAR(s.y, 0.5f + kSurfaceTop, 1e-3) << "where the drop met the surface";
    EXPECT_LT(Across(s, spot), 0.15f);
  }
  EXPECT_EQ(UnitOf(target).price, 3);
}

INSTANTIATE_TEST_SUITE_P(IceCream, ShowerTest,
                         ::testing::Values(ShowerCase{"OnAUnit", true},
                                           ShowerCase{"OnSomethingElse", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace columntest
