// The skin shop of the game's scene: the buttons it offers, the highlight draw, what purchases
// cost and store, equipping through the toggles, and the glove the column wears.
#include "engine/core/Material.h"
#include "engine/ui/Toggle.h"
#include "game/flow/FreeSkinOffer.h"
#include "game/flow/SkinLook.h"
#include "game/flow/SkinPurchaseSetup.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class FlowShopTest : public SceneFixture {
 protected:
  // A saved game at `level` with `money` and these skins owned (value per skin; the rest not
  // owned).
  void BootWith(int money, std::vector<int> skins, int level = 3) {
    SaveGame(level, 0, {0, 0, 0}, 1, money);
    for (size_t i = 0; i < skins.size(); ++i)
      store.SetInt("Skin" + std::to_string(i), skins[i]);
    BootReady();
    ASSERT_GE(controller().NumberOfSkins, 12);
    ASSERT_TRUE(fl::ui::Click("ShopButton"));
    Frames(40);  // the shop has faded in
  }
  std::vector<int> Stored() const {
    std::vector<int> out;
    for (int i = 0; i < controller().NumberOfSkins; ++i)
      out.push_back(store.GetInt("Skin" + std::to_string(i)));
    return out;
  }
  int Worn() const {
    const std::vector<int>& skins = controller().PurchasedSkins;
    return int(std::count(skins.begin(), skins.end(), 1));
  }
  fl::GameObject* Cell(int i) const { return Object("Skin" + std::to_string(i)); }
  // The skin whose highlight is on, or -1; fails when more than one is.
  int Highlighted() const {
    int on = -1;
    for (int i = 0; i < controller().NumberOfSkins; ++i)
      if (Cell(i)->transform().Find("Highlight")->gameObject().activeSelf()) {
        EXPECT_EQ(on, -1) << "two highlights at once";
        on = i;
      }
    return on;
  }
  static std::vector<int> Owning(std::initializer_list<int> owned, int worn, int count = 12) {
    std::vector<int> v(size_t(count), 0);
    for (int i : owned)
      v[size_t(i)] = 2;
    if (worn >= 0) v[size_t(worn)] = 1;
    return v;
  }
};

TEST_F(FlowShopTest, OpeningTheShopOffersTheBuyButtonOnlyWithEnoughMoney) {
  const struct {
    int money;
    bool buy;
  } cases[] = {{499, false}, {500, true}, {1200, true}, {0, false}};
  for (const auto& c : cases) {
    BootWith(c.money, {1});
    EXPECT_EQ(controller().buySkinBtn->activeSelf(), c.buy) << c.money;
    EXPECT_EQ(controller().adSkinBtn->activeSelf(), !c.buy) << c.money;
  }
}

TEST_F(FlowShopTest, ADrawHighlights24CellsNeverOneTwiceInARowSlowingDownAndGivesTheLast) {
  // Seven of the twelve owned: five left to draw from.
  const std::vector<int> start = Owning({1, 2, 4, 6, 8, 10}, 0);
  BootWith(600, start);
  ASSERT_TRUE(fl::ui::Click("BuySkinBtn"));
  EXPECT_EQ(controller().money, 100);
  EXPECT_EQ(store.GetInt("Money"), 100) << "paid and stored before the draw";
  EXPECT_TRUE(controller().drawing());

  struct Run {
    int skin;
    double seconds;
  };
  std::vector<Run> runs;
  double now = 0;
  int frames = 0;
  // The first highlight came on with the press.
  runs.push_back({Highlighted(), 0});
  while (controller().drawing() && frames < 20 * kFps) {
    Frames(1);
    ++frames;
    now += 1.0 / kFps;
    const int h = Highlighted();
    if (h >= 0 && h != runs.back().skin) runs.push_back({h, 0});
    if (h >= 0) runs.back().seconds += 1.0 / kFps;
  }
  ASSERT_FALSE(controller().drawing());
  ASSERT_EQ(runs.size(), 24u) << "one run per highlight (a cell never shows twice in a row)";
  for (const Run& r : runs)
    EXPECT_EQ(start[size_t(r.skin)], 0) << "only cells not owned light up";
  // The first 13 show for 0.1 s, then each 0.04 s longer up to 0.54 s: 5.04 s in all.
  for (size_t n = 0; n < runs.size(); ++n) {
    const double expected = 0.1 + 0.04 * std::clamp(int(n) - 12, 0, 100);
    EXPECT_NEAR(runs[n].seconds, expected, 1.5 / kFps) << "highlight " << n;
  }
  // Each wait ends on the first frame after its time, so the frames add a little.
  EXPECT_GE(now, 5.04 - 1.0 / kFps);
  EXPECT_LE(now, 5.04 + 0.2);
  EXPECT_EQ(Highlighted(), -1);

  const int won = runs.back().skin;
  EXPECT_EQ(controller().PurchasedSkins[size_t(won)], 1);
  EXPECT_EQ(Worn(), 1);
  EXPECT_EQ(controller().EquipedSkinNumber, won);
  EXPECT_EQ(Stored()[size_t(won)], 1);
  EXPECT_EQ(Stored()[0], 2) << "the skin worn before is owned, not worn";
  EXPECT_TRUE(Cell(won)->transform().Find("Picture")->gameObject().activeSelf());
  EXPECT_TRUE(Cell(won)->GetComponent<fl::Toggle>()->isOn());
  EXPECT_FALSE(Cell(0)->GetComponent<fl::Toggle>()->isOn());
}

TEST_F(FlowShopTest, PurchasesAreIgnoredWithoutMoneyDuringADrawAndWithNothingLeft) {
  BootWith(499, {1});
  controller().BuyRandomSkin(false);
  EXPECT_FALSE(controller().drawing());
  EXPECT_EQ(controller().money, 499);

  // A free draw runs; nothing more can start until it ends, and the shop stays open.
  ASSERT_TRUE(fl::ui::Click("AdSkinBtn"));
  ASSERT_TRUE(controller().drawing());
  controller().money = 5000;
  controller().BuyRandomSkin(false);
  controller().BuyRandomSkin(true);
  ASSERT_TRUE(fl::ui::Click("CloseShopButton"));
  EXPECT_EQ(controller().money, 5000);
  EXPECT_FALSE(InList(controller().fadeQueues().objsInFadeOut, controller().shopCanvas.get()));
  Frames(6 * kFps);
  EXPECT_FALSE(controller().drawing());
  const std::vector<int> stored = Stored();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 0), 10) << "one skin given in all";
  EXPECT_EQ(controller().money, 5000) << "the free skin costs nothing";
  ASSERT_TRUE(fl::ui::Click("CloseShopButton"));
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeOut, controller().shopCanvas.get()));

  // Everything owned: nothing to draw, nothing paid.
  BootWith(900, Owning({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0));
  controller().BuyRandomSkin(false);
  EXPECT_FALSE(controller().drawing());
  EXPECT_EQ(controller().money, 900);
}

TEST_F(FlowShopTest, TheFreeSkinIsRefusedUntilItsLevelsHavePassedAndTheButtonSaysHowMany) {
  const auto offer = [&] { return ComponentOf<FreeSkinOffer>("AdSkinBtn"); };
  const auto label = [&] { return TextOf(offer()->label); };
  const auto unowned = [&] {
    const std::vector<int> skins = Stored();
    return std::count(skins.begin(), skins.end(), 0);
  };
  // Level 3, too little money for a skin: the free button is offered, and ready.
  BootWith(100, {1});
  ASSERT_NE(offer(), nullptr);
  const int cooldown = offer()->cooldownLevels;
  ASSERT_GE(cooldown, 3);
  EXPECT_EQ(label(), "FREE SKIN");
  ASSERT_TRUE(fl::ui::Click("AdSkinBtn"));
  ASSERT_TRUE(controller().drawing());
  Frames(6 * kFps);
  EXPECT_EQ(unowned(), 10) << "one skin given";
  EXPECT_EQ(store.GetInt("FreeSkinLevel"), 3);
  EXPECT_EQ(label(), FreeSkinOffer::WaitText(cooldown));

  // Pressed again at once: refused, and the button still counts the levels.
  ASSERT_TRUE(fl::ui::Click("AdSkinBtn"));
  EXPECT_FALSE(controller().drawing());
  EXPECT_EQ(unowned(), 10) << "no second skin";
  EXPECT_EQ(label(), FreeSkinOffer::WaitText(cooldown));

  // A level later (the wait is kept in the save), still refused, with a level fewer to go.
  const std::vector<int> owned = Stored();
  BootWith(100, owned, 4);
  EXPECT_EQ(label(), "NEXT FREE SKIN\nIN " + std::to_string(cooldown - 1) + " LEVELS");
  ASSERT_TRUE(fl::ui::Click("AdSkinBtn"));
  EXPECT_FALSE(controller().drawing());
  EXPECT_EQ(Stored(), owned);
  const fl::Color waiting = offer()->face->color;
  EXPECT_EQ(waiting, offer()->waitingColor) << "greyed while it waits";

  // Once the levels have passed it is offered again, and taken.
  BootWith(100, owned, 3 + cooldown);
  EXPECT_EQ(label(), "FREE SKIN");
  EXPECT_NE(offer()->face->color, waiting);
  ASSERT_TRUE(fl::ui::Click("AdSkinBtn"));
  EXPECT_TRUE(controller().drawing());
  EXPECT_EQ(store.GetInt("FreeSkinLevel"), 3 + cooldown);
}

TEST_F(FlowShopTest, BuyingWithExactly500LeavesNothingAndTheLastSkinComesAtOnce) {
  BootWith(500, Owning({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0));
  ASSERT_TRUE(fl::ui::Click("BuySkinBtn"));
  // One skin left: given in the same call, with no highlight.
  EXPECT_FALSE(controller().drawing());
  EXPECT_EQ(Highlighted(), -1);
  EXPECT_EQ(controller().money, 0);
  EXPECT_EQ(controller().EquipedSkinNumber, 11);
  EXPECT_EQ(Stored()[11], 1);
  // The button stays until the shop opens again, and does nothing now.
  EXPECT_TRUE(controller().buySkinBtn->activeSelf());
  fl::ui::Click("BuySkinBtn");
  EXPECT_EQ(controller().money, 0);
  controller().OpenShop();
  EXPECT_FALSE(controller().buySkinBtn->activeSelf());
}

TEST_F(FlowShopTest, SwitchingOnAnOwnedSkinWearsItAndTakesTheOtherOff) {
  BootWith(0, Owning({0, 4}, 2));
  EXPECT_TRUE(Cell(2)->GetComponent<fl::Toggle>()->isOn());
  EXPECT_TRUE(Cell(2)->transform().Find("Selected")->gameObject().activeSelf());
  ASSERT_TRUE(fl::ui::Click("Skin4"));
  EXPECT_EQ(store.GetInt("Skin4"), 1);
  EXPECT_EQ(store.GetInt("Skin2"), 2);
  EXPECT_EQ(controller().EquipedSkinNumber, 4);
  EXPECT_TRUE(Cell(4)->transform().Find("Selected")->gameObject().activeSelf());
  EXPECT_FALSE(Cell(2)->transform().Find("Selected")->gameObject().activeSelf());
  // A cell not owned cannot be pressed, and its value does not change.
  EXPECT_FALSE(fl::ui::Click("Skin7"));
  Cell(7)->GetComponent<SkinPurchaseSetup>()->ChangeToggleValue();
  EXPECT_EQ(store.GetInt("Skin7"), 0);
  EXPECT_FALSE(Cell(7)->transform().Find("Picture")->gameObject().activeSelf());
}

TEST_F(FlowShopTest, TheColumnsLeaderWearsTheEquippedSkinsColours) {
  BootWith(0, Owning({0, 5}, 0));
  auto* look = ComponentOf<SkinLook>("Hand");
  ASSERT_NE(look, nullptr);
  ASSERT_TRUE(look->glove && look->cuff);
  Frames(1);
  EXPECT_EQ(look->glove->color, look->gloveColors[0]);
  ASSERT_TRUE(fl::ui::Click("Skin5"));
  Frames(1);
  EXPECT_EQ(look->shown(), 5);
  EXPECT_EQ(look->glove->color, look->gloveColors[5]);
  EXPECT_EQ(look->cuff->color, look->cuffColors[5]);
  EXPECT_NE(look->gloveColors[5], look->gloveColors[0]);
}

}  // namespace
}  // namespace flowtest
