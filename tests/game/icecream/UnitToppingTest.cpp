// The unit's side of the toppings: how it lets go of the strands over it when it leaves the
// column or changes model, and the soft-serve spiral it can grow.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

class UnitToppingTest : public IceCreamFixture {};

enum class Exit { Sold, Exchanged, Hazard };
struct ExitCase {
  const char* name;
  Exit exit;
  const char* kept;       // what the strand keeps
  const char* leaverHas;  // what the leaving unit carries away: a frozen piece, or ""
  const char* lastHas;    // where the front unit's points went: "tail ..." or "piece ..."
};
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}
class UnitReleaseTest : public UnitToppingTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(UnitReleaseTest, AUnitLeavingCutsTheStrandsOverItTheWayItLeaves) {
  const ExitCase& c = GetParam();
  fl::GameObject* middle = column[2];
  fl::GameObject* front = column[3];
  SplineUpdater* strand = MakeStrand();
  for (fl::GameObject* u : {column[1], middle, front})
    LayOn(*strand, u, 2);
  // A strand frozen on the unit earlier (no follower) goes out of sight when the unit leaves.
  fl::GameObject* frozen = fl::Instantiate(loader->Asset("templates/strand_softserve"));
  frozen->transform().SetParent(&middle->transform(), false);
  UnitOf(middle).splines.insert(UnitOf(middle).splines.begin(), frozen);

  switch (c.exit) {
    case Exit::Sold:
      Enter(middle, &MakeSeller({4, 0, 300})->transform().Find("Intake")->gameObject());
      break;
    case Exit::Exchanged:
      Enter(middle, Touch("Gate", Layers().exchangeGate));
      break;
    case Exit::Hazard:
      Enter(middle, Touch("Saw", Layers().hazard));
      break;
  }

  EXPECT_EQ(Lying(*strand), c.kept);
  EXPECT_FALSE(frozen->activeSelf());
  std::string leaver, last;
  for (SplineUpdater* f : Followers()) {
    if (f == strand) continue;
    const fl::Transform* parent = f->transform().parent();
    if (parent == &middle->transform()) leaver = Lying(*f);
    if (Lying(*f) == "Unit3 Unit3") last = std::string(parent ? "piece " : "tail ") + Lying(*f);
  }
  EXPECT_EQ(leaver, c.leaverHas);
  EXPECT_EQ(last, c.lastHas);
  if (c.exit == Exit::Exchanged) {
    EXPECT_TRUE(UnitOf(middle).splines.empty()) << "a new model starts without strands";
  }
}

INSTANTIATE_TEST_SUITE_P(
    IceCream, UnitReleaseTest,
    ::testing::Values(
        // Sold: its part stays on it as it rides off; the front unit goes on under a new strand.
        ExitCase{"Sold", Exit::Sold, "FirstUnit FirstUnit", "Unit2 Unit2", "tail Unit3 Unit3"},
        // A new model takes the topping off.
        ExitCase{"Exchanged", Exit::Exchanged, "FirstUnit FirstUnit", "", "tail Unit3 Unit3"},
        // Killed: its part goes with it, and the unit launched ahead keeps its own as a piece.
        ExitCase{"Hazard", Exit::Hazard, "FirstUnit FirstUnit", "", "piece Unit3 Unit3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitToppingTest, TheSpiralGrowsAlongItsSplineThenTheFinishedOneShows) {
  IceCreamController& unit = UnitOf(column[1]);
  ASSERT_TRUE(unit.spiralDynamic);
  fl::Ref<fl::GameObject> growing = unit.spiralDynamic;
  auto* mesh = growing->GetComponent<fl::SplineMesh>();
  const int full = mesh->GetChannel(0).count;
  ASSERT_GT(full, 1);

  unit.StartCoroutine(unit.AddSoftServe(0.5f));
  EXPECT_TRUE(unit.hasSoftServe);
  EXPECT_TRUE(growing->activeSelf());
  Frames(14);  // 15 steps of a thirtieth: half grown
  EXPECT_NEAR(mesh->clipTo, 0.5f, 1e-4);
  EXPECT_EQ(mesh->GetChannel(0).count, fl::math::RoundToInt(0.5f * float(full)));
  EXPECT_FALSE(unit.spiralBaked->activeSelf());
  Frames(16);
  EXPECT_FALSE(growing) << "the growing spiral is gone";
  EXPECT_TRUE(unit.spiralBaked->activeSelf());
}

}  // namespace
}  // namespace columntest
