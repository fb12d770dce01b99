// A sales stand: its belt texture scrolls and its carrier moves along its own x axis at 6
// units/s; a sold unit is laid on the carrier at the stand's z, at least half a unit along x
// from the unit laid before it (on the side the stand's x scale gives), and removed 0.85 s on.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

constexpr float kDt = 1.0f / 60;

class IceCreamSellerTest : public IceCreamFixture {
 protected:
  // A stand at x = ±3 whose Start and first belt step (0.1 along x) have run.
  Seller& Stand(float xScale = 1, float yaw = 0) {
    stand = MakeSeller({3 * xScale, 0, 200}, xScale);
    stand->transform().localRotation = fl::math::Euler(0, yaw, 0);
    Frames(1);
    return *stand->GetComponent<Seller>();
  }
  fl::Transform& Holder() const { return *stand->transform().Find("Holder"); }

  fl::GameObject* stand = nullptr;
};

TEST_F(IceCreamSellerTest, TheBeltScrollsAndTheCarrierRidesAlongItsOwnXAxis) {
  Seller& seller = Stand(1, 90);
  fl::GameObject* u = MakeLoose("Sold", {0, 0.5f, 190});
  seller.Add(u);
  const fl::Vector3 carrier = Holder().position();
  const fl::Vector3 unit = u->transform().position();
  Frames(30);
  const fl::Vector3 moved = 30 * 6 * kDt * Holder().right();
  EXPECT_NEAR(glm::length(Holder().right() - fl::Vector3(0, 0, -1)), 0, 1e-5);
  // Far from the origin the frame-by-frame steps round a little.
  EXPECT_NEAR(glm::length(Holder().position() - (carrier + moved)), 0, 2e-3);
  EXPECT_NEAR(glm::length(u->transform().position() - (unit + moved)), 0, 2e-3)
      << "the sold unit rides with it";
  const fl::Vector2 offset = seller.MR->material->textureOffset;
  EXPECT_FLOAT_EQ(offset.x, 0);
  EXPECT_FLOAT_EQ(offset.y, 6 * fl::Time::time);
}

struct SpacingCase {
  const char* name;
  float xScale;
  float firstX;
  int framesBetween;
  float secondX;
  float firstPlaced;   // x where the first unit is laid
  float secondPlaced;  // x where the second unit is laid
};
void PrintTo(const SpacingCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamSellerSpacingTest : public IceCreamSellerTest,
                                  public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(IceCreamSellerSpacingTest, UnitsOnTheBeltKeepHalfAUnitApart) {
  const SpacingCase& c = GetParam();
  Seller& seller = Stand(c.xScale);
  fl::GameObject* first = MakeUnit("First", {c.firstX, 0.5f, 190});
  fl::GameObject* second = MakeUnit("Second", {c.secondX, 0.6f, 195});

  seller.Add(first);
  EXPECT_NEAR(first->transform().position().x, c.firstPlaced, 1e-4);
  Frames(c.framesBetween);
  seller.Add(second);

  const fl::Vector3 p = second->transform().position();
  EXPECT_NEAR(p.x, c.secondPlaced, 1e-4);
  EXPECT_NEAR(p.y, 0.7f, 1e-5) << "0.1 above where it was";
  EXPECT_NEAR(p.z, 200, 1e-5) << "at the stand's z";
  EXPECT_EQ(second->transform().parent(), &Holder());
}

// The carrier starts at x = ±3 + 0.1 and moves +0.1 along x every frame; so does a laid unit.
INSTANTIATE_TEST_SUITE_P(
    IceCream, IceCreamSellerSpacingTest,
    ::testing::Values(
        // The first at 1.5 rides to 1.8 in three frames; the second at 1.5 goes 0.5 below it.
        SpacingCase{"QuickSuccession", 1, 1.5f, 3, 1.5f, 1.5f, 1.3f},
        SpacingCase{"FarEnoughKeepsItsX", 1, 1.5f, 3, 1.0f, 1.5f, 1.0f},
        // 55 frames on the first is gone: the carrier, now at 8.6, does not count either.
        SpacingCase{"AfterTheFirstWasRemovedKeepsItsX", 1, 1.5f, 55, 8.4f, 1.5f, 8.4f},
        SpacingCase{"TheFirstIsSpacedFromTheCarrier", 1, 2.9f, 3, 0, 2.6f, 0},
        SpacingCase{"MirroredStandSpacesTheOtherWay", -1, -1.5f, 3, -1.5f, -1.5f, -0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IceCreamSellerTest, ASoldUnitLosesItsCollidersAndIsRemovedAfterPointEightFiveSeconds) {
  Seller& seller = Stand();
  fl::GameObject* u = MakeLoose("Sold", {0, 0.5f, 190});
  fl::GameObject* surface = world->CreateObject("Surface", &u->transform());
  surface->AddComponent<fl::BoxCollider>();
  seller.Add(u);
  fl::Ref<fl::GameObject> sold = u;
  Frames(1);
  std::vector<fl::Collider*> colliders;
  u->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
  Frames(48);  // 0.82 s
  EXPECT_NE(sold, nullptr);
  Frames(3);  // 0.87 s
  EXPECT_EQ(sold, nullptr);
}

}  // namespace
}  // namespace columntest
