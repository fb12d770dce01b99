// The victory screen as a player sees it: the confetti thrown from the screen's edges and the
// bursts over the units in their finish slots are still flying when the screen is up, around
// its card. Each is found by drawing the same frame without it (victory.png next to the binary).
#include "engine/fx/ParticleSystem.h"
#include "game/flow/Confetti.h"
#include "tests/app/display/SceneLayout.h"
#include "tests/game/icecream/PictureFixture.h"

namespace columntest {
namespace {

class VictoryPictureTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    Boot(2);
  }
};

TEST_F(VictoryPictureTest, FinishBurstsAndConfettiShowOnTheVictoryScreen) {
  scene->StartLevel();
  const auto column = ColumnOf(4);
  Frames(20);
  // Past the end of the run: each unit glides into a slot of its own, and the emptied column
  // wins the level.
  crowd->startedEnding = true;
  const float slots = leader->transform().position().z + 6;
  std::vector<fl::ParticleSystem*> bursts;
  for (size_t k = 1; k < column.size(); ++k) {
    fl::GameObject* slot = Place("templates/finish_slot", {0, 0.3f, slots + 1.1f * float(k)});
    Frames(1);
    UnitOf(column[k]).OnTriggerEnter(ColliderOf(slot));
    bursts.push_back(UnitOf(column[k]).PS2.get());
  }
  for (int f = 0; f < 60 && Logged("Victory event") == 0; ++f)
    Frames(1);
  ASSERT_EQ(Logged("Victory event"), 1);
  Frames(160);  // the screen comes up two seconds after the win
  ASSERT_GT(scene->victoryScreen->alpha, 0.95f) << "the victory screen is up";

  auto* confetti = fl::Camera::main()->GetComponent<Confetti>();
  const std::vector<fl::ParticleSystem*> thrown = {
      confetti->right->GetComponent<fl::ParticleSystem>(),
      confetti->left->GetComponent<fl::ParticleSystem>()};
  for (const fl::ParticleSystem* b : bursts)
    EXPECT_GT(b->particleCount(), 0) << "every finished unit's burst is still going";

  // From behind the slots, so that they lie below the screen's card.
  Look({0, 5.5f, slots - 3.5f}, {0, 0.2f, slots + 13});
  const Shot shot = Draw();
  Save(shot, "victory.png");
  const fl::Rect card = frostline::testing::ElementRect(
      frostline::testing::ReadJson((ContentDir() / "scene.json").string()),
      "Canvas/VictoryScreen/Card", kW, kH);
  const Changed burstsBelow = Changed::Between(shot, DrawWithout(bursts), 0, int(card.y));
  const Changed confettiAbove =
      Changed::Between(shot, DrawWithout(thrown), int(card.y + card.height), kH);
  EXPECT_GT(burstsBelow.count, 400) << "the bursts over the slots, below the card";
  EXPECT_GT(confettiAbove.count, 1500) << "the confetti above the card";
  // Both are drawn under the interface: the card itself hides them.
  const Changed onCard =
      Changed::Between(shot, DrawWithout(thrown), int(card.y) + 20, int(card.y + card.height) - 20);
  EXPECT_LT(onCard.count, confettiAbove.count / 4);
}

}  // namespace
}  // namespace columntest
