// A unit's price: 1, plus 2 for each scoop, sprinkles (once per flag), soft serve and syrup,
// and each exchange; an exchange takes the toppings off but not their price. The column
// publishes the sum of its units' prices every frame.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

// Puts units through toppings and exchanges, then checks their price, what they show and the
// haptic pulses. The parameterised price cases replay a list of steps through Apply on a column
// cut down to one unit, so the crowd's reward can be compared directly with that unit's price. The
// remaining tests work on a unit still standing in the full column and read its own fields, some
// of which they set by hand to reach a state quickly.
enum class Step { Scoop, Sprinkle, Exchange };

struct PriceCase {
  const char* name;
  std::vector<Step> steps;
  int price;
};
// GoogleTest finds this overload by argument type and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const PriceCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamPriceTest : public IceCreamFixture, public ::testing::WithParamInterface<PriceCase> {
 protected:
  void SetUp() override {
    IceCreamFixture::SetUp();
    // Only the first unit stays in the column (the others are taken off the track, or the
    // column would pick them up again).
    for (size_t k = 3; k >= 2; --k) {
      // Uses the column's pointer before the object is destroyed. The unsigned counter goes 3, 2
      // and stops at 1, so it never wraps.
      crowd->RemoveSoldier(column[k], true);
      fl::Destroy(column[k]);
    }
    Frames(1);
  }
  // Scoops and gates act by entering the unit, while a sprinkle is handed straight to
  // SpawnParticle at a point 0.6 above the unit's origin.
  void Apply(Step step) {
    IceCreamController& unit = UnitOf(firstUnit);
    switch (step) {
      case Step::Scoop:
        Enter(firstUnit, MakeScoop());
        break;
      case Step::Sprinkle:
        unit.SpawnParticle(firstUnit->transform().position() + fl::Vector3(0, 0.6f, 0));
        break;
      case Step::Exchange:
        Enter(firstUnit, Touch("Gate", Layers().exchangeGate));
        break;  // a new gate each time
    }
  }
};

TEST_P(IceCreamPriceTest, TheColumnShowsTheUnitsPriceEveryFrame) {
  const PriceCase& c = GetParam();
  Frames(1);
  // Also proves the set-up: a second plain unit left in the column would make this 2.
  ASSERT_EQ(crowd->reward, 1) << "an unadorned unit";
  for (Step s : c.steps)
    Apply(s);
  EXPECT_EQ(UnitOf(firstUnit).price, c.price);
  // With a price of 3, a reward that was never reset would read 3, 6, 9 over these frames.
  for (int f = 0; f < 3; ++f) {
    Frames(1);
    EXPECT_EQ(crowd->reward, c.price) << "per frame, not summed over frames";
    EXPECT_EQ(priceText->text, std::to_string(c.price) + "$");
  }
}

using S = Step;
// Two exchanges after a scoop and sprinkles give 1 + 2 + 2 + 2 + 2 = 9. A scoop after an exchange
// adds nothing, so 1 + 2 = 3. Of four exchanges only three pay, 1 + 3 * 2 = 7, because the unit
// has four models and starts on the first.
INSTANTIATE_TEST_SUITE_P(
    IceCream, IceCreamPriceTest,
    ::testing::Values(
        PriceCase{"NoToppings", {}, 1}, PriceCase{"Scoop", {S::Scoop}, 3},
        PriceCase{"ScoopAndSprinkles", {S::Scoop, S::Sprinkle}, 5},
        PriceCase{
            "ScoopSprinklesAndTwoExchanges", {S::Scoop, S::Sprinkle, S::Exchange, S::Exchange}, 9},
        PriceCase{"SprinklesPayOnce", {S::Sprinkle, S::Sprinkle, S::Sprinkle}, 3},
        PriceCase{"NoScoopAfterAnExchange", {S::Exchange, S::Scoop}, 3},
        PriceCase{"SprinklesPayAgainAfterAnExchange", {S::Sprinkle, S::Exchange, S::Sprinkle}, 7},
        PriceCase{"TheLastModelIsFinal", {S::Exchange, S::Exchange, S::Exchange, S::Exchange}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

class IceCreamToppingTest : public IceCreamFixture {};

TEST_F(IceCreamToppingTest, SprinklesShowEveryParticleButPayOnce) {
  fl::GameObject* u = column[3];
  IceCreamController& unit = UnitOf(u);
  const fl::Vector3 at = u->transform().position() + fl::Vector3(0.1f, 0.6f, 0);
  for (int i = 0; i < 5; ++i)
    unit.SpawnParticle(at);
  EXPECT_TRUE(unit.hasSprinkles);
  EXPECT_EQ(unit.price, 3);
  EXPECT_EQ(Pulses(Impact::Light), 1);
  EXPECT_TRUE(unit.PS->gameObject().activeSelf());
  ASSERT_EQ(unit.PS->particles().size(), 5u);
  const fl::Vector3 local = unit.PS->particles()[0].position;
  // Particles are stored in the system's local space, so the position is taken to world space
  // before it is compared.
  EXPECT_NEAR(glm::length(unit.PS->transform().TransformPoint(local) - at), 0, 1e-4)
      << "each sprinkle where it landed";
}

struct FinalModelCase {
  const char* name;
  int models;  // length of the replacements
  int level;   // the model shown
};
void PrintTo(const FinalModelCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamFinalModelTest : public IceCreamFixture,
                               public ::testing::WithParamInterface<FinalModelCase> {};

TEST_P(IceCreamFinalModelTest, AnExchangeAtTheLastModelChangesNothing) {
  const FinalModelCase& c = GetParam();
  fl::GameObject* u = column[3];
  IceCreamController& unit = UnitOf(u);
  // NoModels covers the empty list, where an unsigned size() - 1 would wrap to a huge number
  // instead of marking the end.
  unit.replacements.resize(size_t(c.models));
  // Only the index is set; no model is switched, so the cone is still the one showing and must
  // stay so after Replace.
  unit.exchangeLVL = c.level;
  const float scale = u->transform().localScale.x;

  unit.Replace();

  EXPECT_FALSE(unit.exchanged);
  EXPECT_EQ(unit.exchangeLVL, c.level);
  EXPECT_EQ(unit.price, 1);
  EXPECT_EQ(Pulses(Impact::Medium), 0);
  EXPECT_TRUE(unit.cone->gameObject().activeSelf());
  // A size pulse would play out over frames, so checking the scale once straight after Replace
  // could miss it.
  for (int f = 0; f < 10; ++f) {
    Frames(1);
    ASSERT_FLOAT_EQ(u->transform().localScale.x, scale) << "no size pulse";
  }
}

INSTANTIATE_TEST_SUITE_P(IceCream, IceCreamFinalModelTest,
                         ::testing::Values(FinalModelCase{"LastOfFour", 4, 3},
                                           FinalModelCase{"NoModels", 0, 0},
                                           FinalModelCase{"OnlyModel", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IceCreamToppingTest, AnExchangeSwapsTheModelAndTakesTheToppingsButNotTheirPrice) {
  fl::GameObject* u = column[3];
  IceCreamController& unit = UnitOf(u);
  fl::GameObject* scoop = MakeScoop();
  Enter(u, scoop);
  unit.SpawnParticle(u->transform().position());
  // Soft serve and syrup as a topping machine applies them.
  unit.hasSoftServe = true;
  unit.spiralBaked->SetActive(true);
  unit.hasSyrup = true;
  world->CreateObject("Drop1", &unit.syrup->transform());
  world->CreateObject("Drop2", &unit.syrup->transform());
  // Stands in for the 2 each that soft serve and syrup pay, since setting their flags by hand
  // charges nothing: 1 + 2 + 2 + 4 = 9.
  unit.price += 4;
  fl::GameObject* strand = world->CreateObject("Strand");
  // The strand is not a child of the unit, so hiding the unit's own parts would not hide it; the
  // unit knows it only through this list.
  unit.splines.push_back(strand);
  ASSERT_EQ(unit.price, 9);
  // Clears pulses from the toppings above, so the count below belongs to the exchange alone.
  fl::device::Haptics::ResetCounts();

  Enter(u, Touch("Gate", Layers().exchangeGate));

  EXPECT_TRUE(unit.exchanged);
  EXPECT_EQ(unit.exchangeLVL, 1);
  EXPECT_EQ(unit.price, 11);
  EXPECT_EQ(Pulses(Impact::Medium), 1);
  EXPECT_FALSE(unit.hasBall);
  EXPECT_FALSE(scoop->activeSelf());
  EXPECT_FALSE(unit.hasSoftServe);
  EXPECT_FALSE(unit.spiralBaked->activeSelf());
  EXPECT_FALSE(unit.hasSprinkles);
  EXPECT_FALSE(unit.PS->gameObject().activeSelf());
  EXPECT_FALSE(unit.hasSyrup);
  EXPECT_TRUE(unit.splines.empty());
  EXPECT_FALSE(strand->activeSelf()) << "the strand over the unit is let go";
  // Must hold before the indexing below; after one exchange only the model at index 1 may be
  // active.
  ASSERT_EQ(unit.replacements.size(), 4u);
  EXPECT_FALSE(unit.replacements[0]->gameObject().activeSelf()) << "the cone";
  EXPECT_TRUE(unit.replacements[1]->gameObject().activeSelf());
  EXPECT_FALSE(unit.replacements[2]->gameObject().activeSelf());
  EXPECT_FALSE(unit.replacements[3]->gameObject().activeSelf());
  // The drops are counted only after a frame has run, unlike the flags, which are checked at once.
  Frames(1);
  EXPECT_EQ(unit.syrup->transform().childCount(), 0u);

  // The exchange cleared hasSprinkles, so this sprinkle counts as a first one again: 11 + 2 = 13.
  unit.SpawnParticle(u->transform().position());
  EXPECT_EQ(unit.price, 13) << "toppings pay again on the new model";
}

}  // namespace
}  // namespace columntest
