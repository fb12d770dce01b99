// The crowd controller's burst hooks emit the content's particle systems where a fighter went
// down: the splatter flag picks a soldier's variant, m multiplies the burst, and an enemy
// bursts with both of its own.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class DeathBurstTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BootContentScene();
    for (auto* ps : {crowd->deathPS.get(), crowd->splashPS.get(), crowd->deathEnemyPS.get(),
                     crowd->splashEnemyPS.get()})
      ASSERT_NE(ps, nullptr) << "the scene gives the crowd controller no burst";
  }
  // Whether every particle of `ps` is still near `at`, where it was emitted.
  static bool Near(const fl::ParticleSystem& ps, fl::Vector3 at) {
    for (const auto& p : ps.particles())
      if (glm::distance(p.position, at) > 1.0f) return false;
    return true;
  }
};

TEST_F(DeathBurstTest, TheSplatterFlagPicksTheVariantAndMMultipliesIt) {
  const fl::Vector3 gap{1, 0.5f, 20}, trap{-1, 0.5f, 30};
  crowd->PlayDeathPS(gap, 1, false);
  EXPECT_EQ(crowd->deathPS->particleCount(), crowd->deathPS->burstCount);
  EXPECT_EQ(crowd->splashPS->particleCount(), 0);
  EXPECT_TRUE(Near(*crowd->deathPS, gap));
  crowd->PlayDeathPS(trap, 2, true);
  EXPECT_EQ(crowd->splashPS->particleCount(), 2 * crowd->splashPS->burstCount);
  EXPECT_EQ(crowd->deathPS->particleCount(), crowd->deathPS->burstCount);
  EXPECT_TRUE(Near(*crowd->splashPS, trap));
  EXPECT_TRUE(Near(*crowd->deathPS, gap)) << "the second burst dragged the first one along";
}

TEST_F(DeathBurstTest, AnEnemyBurstsWithBothOfItsOwn) {
  const fl::Vector3 at{0, 0.5f, 40};
  crowd->PlayDeathEnemyPS(at, 2);
  EXPECT_EQ(crowd->deathEnemyPS->particleCount(), 2 * crowd->deathEnemyPS->burstCount);
  EXPECT_EQ(crowd->splashEnemyPS->particleCount(), 2 * crowd->splashEnemyPS->burstCount);
  EXPECT_EQ(crowd->deathPS->particleCount() + crowd->splashPS->particleCount(), 0);
  EXPECT_TRUE(Near(*crowd->splashEnemyPS, at));
}

}  // namespace
}  // namespace columntest
