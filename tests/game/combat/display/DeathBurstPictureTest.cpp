// A soldier and an enemy going down in the game's own scene burst where they fell: the
// content's particle systems on the crowd controller, drawn off-screen. The bursts are found by
// drawing the same frame with their systems hidden (death_burst.png next to the binary).
#include "engine/core/Random.h"
#include "game/combat/EnemyController.h"
#include "game/combat/SoldierController.h"
#include "tests/game/icecream/PictureFixture.h"

namespace columntest {
namespace {

class DeathBurstPictureTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    Boot(1);
  }
  // The picture's changed pixels that look like `colour` says, and their mean x.
  static std::pair<int, float> Where(const Shot& a, const Shot& b,
                                     const std::function<bool(const uint8_t*)>& colour) {
    int n = 0;
    double x = 0;
    for (int py = 0; py < Shot::kH; ++py)
      for (int px = 0; px < Shot::kW; ++px) {
        const uint8_t *p = a.At(px, py), *q = b.At(px, py);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 40) continue;
        if (!colour(p)) continue;
        ++n;
        x += px;
      }
    return {n, n ? float(x / n) : 0};
  }
};

TEST_F(DeathBurstPictureTest, ASoldierAndAnEnemyGoingDownBurstWhereTheyFell) {
  fl::GameObject* soldier = Place("templates/soldier", {1.5f, 0, 8});
  fl::GameObject* enemy = Place("templates/enemy", {-1.5f, 0, 8});
  Frames(2);
  Look({0, 2.5f, 1}, {0, 1, 8});
  const uint32_t drawsBefore = uint32_t(fl::Random::Range(0, 1 << 30));
  fl::Random::InitState(drawsBefore);
  const float next = fl::Random::Value();
  fl::Random::InitState(drawsBefore);
  soldier->GetComponent<SoldierController>()->Death();  // a killing blow: it splatters
  enemy->GetComponent<EnemyController>()->Death();
  Frames(6);
  EXPECT_EQ(fl::Random::Value(), next) << "the bursts moved the game's random draws";

  const std::vector<fl::GameObject*> systems = {&crowd->splashPS->gameObject(),
                                                &crowd->deathEnemyPS->gameObject(),
                                                &crowd->splashEnemyPS->gameObject()};
  const Shot with = Draw();
  const Shot without = DrawWithout(systems);
  Save(with, "death_burst.png");
  EXPECT_EQ(crowd->deathPS->particleCount(), 0) << "a soldier that splatters shows no puff";
  const Changed burst = Changed::Between(with, without);
  EXPECT_GT(burst.count, 400) << "the bursts hardly show";
  // The soldier's shards are sky blue and yellow, the enemy's red and orange: each where its
  // fighter fell (+x shows on the right of a camera looking along +z).
  const auto [soldierShards, soldierX] = Where(with, without, [](const uint8_t* p) {
    return p[2] > p[0] + 40 || (p[0] > 200 && p[1] > 200 && p[2] < 170);
  });
  const auto [enemyShards, enemyX] =
      Where(with, without, [](const uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; });
  EXPECT_GT(soldierShards, 100);
  EXPECT_GT(enemyShards, 100);
  EXPECT_GT(soldierX, Shot::kW * 0.6f);
  EXPECT_LT(enemyX, Shot::kW * 0.4f);
}

}  // namespace
}  // namespace columntest
