// The upgrade cards on the start layer of the real scene say what a press will do: greyed when
// too dear, shaking with a notice when pressed so (and buying nothing), a plain MAX at the top.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/UpgradeCard.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class UpgradeCardTest : public SceneFixture {
 protected:
  UpgradeCard& Card(std::string_view name) {
    auto* c = ComponentOf<UpgradeCard>(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  float NoticeAlpha() { return ComponentOf<fl::CanvasGroup>("UpgradeNotice")->alpha; }
};

TEST_F(UpgradeCardTest, ACardTooDearIsGreyedAndAPressShakesItAndSaysSoWithoutBuying) {
  SaveGame(2, 0, {0, 0, 0}, 1, 150);  // the first level of each upgrade costs 100
  BootReady();
  Frames(1);
  UpgradeCard& sword = Card("UpgradeSword");
  const fl::Color bright = sword.card->color;
  EXPECT_EQ(sword.Now(), UpgradeCard::State::Affordable);
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));  // 150 - 100 = 50 left: every card is too dear
  Frames(1);
  EXPECT_EQ(controller().money, 50);
  for (const char* name : {"UpgradeSword", "UpgradeShield", "UpgradeHelmet", "UpgradeUnits"}) {
    EXPECT_EQ(Card(name).Now(), UpgradeCard::State::TooDear) << name;
    EXPECT_LT(Card(name).card->color.r, bright.r - 0.1f) << name << " is greyed";
  }
  EXPECT_EQ(NoticeAlpha(), 0);

  auto* rt = Object("UpgradeShield")->GetComponent<fl::RectTransform>();
  const float home = rt->anchoredPosition.x;
  ASSERT_TRUE(fl::ui::Click("UpgradeShield"));
  EXPECT_EQ(controller().money, 50) << "nothing was bought";
  EXPECT_EQ(controller().upgradeLevels[1], 0);
  EXPECT_EQ(NoticeAlpha(), 1);
  Frames(3);
  EXPECT_NE(rt->anchoredPosition.x, home) << "it shakes";
  Frames(2 * kFps);
  EXPECT_EQ(rt->anchoredPosition.x, home) << "and comes to rest where it was";
  EXPECT_EQ(NoticeAlpha(), 0) << "the notice is gone again";

  // Money enough again: the card is bright and a press on it buys, without the notice.
  controller().money = 1000;
  Frames(1);
  EXPECT_EQ(Card("UpgradeShield").card->color, bright);
  ASSERT_TRUE(fl::ui::Click("UpgradeShield"));
  EXPECT_EQ(controller().upgradeLevels[1], 1);
  EXPECT_EQ(NoticeAlpha(), 0);
}

TEST_F(UpgradeCardTest, AtItsHighestLevelACardShowsMaxAsAStateNotAButton) {
  SaveGame(2, 0, {0, 0, 0}, 1, 0);
  BootReady();
  Frames(1);
  const int top = controller().maxLevels[0];
  controller().upgradeLevels[0] = top;
  controller().money = 100000;
  Frames(1);
  UpgradeCard& sword = Card("UpgradeSword");
  EXPECT_EQ(sword.Now(), UpgradeCard::State::Max);
  EXPECT_EQ(sword.priceBack->color.a, 0) << "no button face under the word";
  EXPECT_FALSE(sword.coin->activeSelf());
  // The other cards keep theirs.
  EXPECT_GT(Card("UpgradeShield").priceBack->color.a, 0);
  EXPECT_TRUE(Card("UpgradeShield").coin->activeSelf());
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));
  EXPECT_EQ(NoticeAlpha(), 0) << "a card at the top has nothing to say about money";
}

}  // namespace
}  // namespace flowtest
