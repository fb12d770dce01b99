// The strand follower: a continuous strand rebuilt every frame from the units its points lie on,
// tapering at both ends, and cut where a unit leaves: SeparateObj leaves that unit's part on it
// as a frozen piece, RemoveObj drops it, and what lay beyond goes on as a strand of its own.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

class StrandFollowerTest : public IceCreamFixture {
 protected:
  void SetUp() override {
    IceCreamFixture::SetUp();
    // Waiting units well off the column's path, in a row as a column would carry them.
    for (const char* name : {"A", "B", "C", "D"})
      units[name] = MakeUnit(name, {30, 0.5f, 0.8f * float(units.size())});
    Frames(1);
  }
  fl::GameObject* U(const std::string& name) { return units.at(name); }
  // A strand lying on the units named, two points each unless a name repeats.
  SplineUpdater* StrandOver(const std::vector<std::pair<std::string, int>>& parts) {
    SplineUpdater* strand = MakeStrand();
    for (const auto& [name, points] : parts)
      LayOn(*strand, U(name), points);
    return strand;
  }
  // The followers that were not there before.
  std::vector<SplineUpdater*> NewFollowers(const SplineUpdater* old) const {
    std::vector<SplineUpdater*> out;
    for (SplineUpdater* f : Followers())
      if (f != old) out.push_back(f);
    return out;
  }
  bool Lists(const std::string& unit, const SplineUpdater* strand) {
    return Contains(UnitOf(U(unit)).splines, &strand->gameObject());
  }

  std::map<std::string, fl::GameObject*> units;
};

// --- cuts ------------------------------------------------------------------------------------

struct CutCase {
  const char* name;
  const char* cut;    // the unit that leaves
  bool separate;      // SeparateObj, else RemoveObj
  const char* kept;   // what the cut strand still lies on
  const char* tail;   // what a new strand beyond the cut lies on, "" for none
  const char* piece;  // what a frozen piece on the cut unit lies on, "" for none
};
void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class StrandCutTest : public StrandFollowerTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StrandCutTest, ACutKeepsWhatLayBeforeAndHandsOnWhatLayBeyond) {
  const CutCase& c = GetParam();
  SplineUpdater* strand = StrandOver({{"A", 2}, {"B", 2}, {"C", 2}});
  fl::GameObject* leaving = U(c.cut);

  if (c.separate)
    strand->SeparateObj(&leaving->transform());
  else
    strand->RemoveObj(&leaving->transform());

  EXPECT_EQ(Lying(*strand), c.kept);
  EXPECT_EQ(strand->localPos.size(), strand->transforms.size());
  SplineUpdater* tail = nullptr;
  SplineUpdater* piece = nullptr;
  for (SplineUpdater* f : NewFollowers(strand))
    (f->transform().parent() == &leaving->transform() ? piece : tail) = f;
  EXPECT_EQ(NewFollowers(strand).size(), size_t(*c.tail != 0) + size_t(*c.piece != 0));

  ASSERT_EQ(tail != nullptr, *c.tail != 0) << "a tail strand only when points lay beyond the cut";
  if (tail) {
    EXPECT_EQ(Lying(*tail), c.tail);
    EXPECT_EQ(tail->prefab, strand->prefab);
    // Every unit under the tail lists the tail, and no longer the strand that was cut.
    for (const auto& node : tail->transforms) {
      EXPECT_TRUE(Contains(UnitOf(&node->gameObject()).splines, &tail->gameObject()));
      EXPECT_FALSE(Contains(UnitOf(&node->gameObject()).splines, &strand->gameObject()));
    }
  }
  for (const auto& node : strand->transforms)
    EXPECT_TRUE(Contains(UnitOf(&node->gameObject()).splines, &strand->gameObject()));

  ASSERT_EQ(piece != nullptr, *c.piece != 0) << "a frozen piece only when separating";
  if (!piece) return;
  EXPECT_EQ(Lying(*piece), c.piece);
  EXPECT_TRUE(Lists(c.cut, piece)) << "the unit carries its piece instead of the strand";
  EXPECT_FALSE(Lists(c.cut, strand));
  fl::GameObject* frozen = &piece->gameObject();
  auto* renderer = frozen->GetComponent<fl::MeshRenderer>();
  Frames(1);
  EXPECT_EQ(frozen->GetComponent<SplineUpdater>(), nullptr) << "the follower goes at once";
  ASSERT_NE(frozen->GetComponent<fl::SplineMesh>(), nullptr) << "the spline parts a moment later";
  const auto mesh = renderer->DrawnMesh();
  ASSERT_TRUE(mesh && !mesh->vertices.empty());
  Frames(8);  // more than 0.1 s
  EXPECT_EQ(frozen->GetComponent<fl::SplineMesh>(), nullptr);
  EXPECT_EQ(frozen->GetComponent<fl::SplineComputer>(), nullptr);
  EXPECT_EQ(renderer->DrawnMesh(), mesh) << "the last mesh stays as it was";
  // It rides on its unit.
  const fl::Vector3 offset = frozen->transform().position() - leaving->transform().position();
  leaving->transform().Translate({1.5f, 0, 2});
  EXPECT_NEAR(
      glm::distance(frozen->transform().position() - leaving->transform().position(), offset), 0,
      1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    IceCream, StrandCutTest,
    ::testing::Values(CutCase{"RemoveAtTheEnd", "C", false, "A A B B", "", ""},
                      CutCase{"SeparateAtTheEnd", "C", true, "A A B B", "", "C C"},
                      CutCase{"RemoveInTheMiddle", "B", false, "A A", "C C", ""},
                      CutCase{"SeparateInTheMiddle", "B", true, "A A", "C C", "B B"},
                      CutCase{"RemoveAtTheStart", "A", false, "", "B B C C", ""},
                      CutCase{"SeparateAUnitNotOnIt", "D", true, "", "A A B B C C", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TwoPlacesCase {
  const char* name;
  bool separate;
  const char* piece;
};
class StrandTwoPlacesTest : public StrandFollowerTest,
                            public ::testing::WithParamInterface<TwoPlacesCase> {};

TEST_P(StrandTwoPlacesTest, AUnitLosesItsPointsFromEveryPlaceAtOnce) {
  SplineUpdater* strand = StrandOver({{"A", 2}, {"B", 2}, {"A", 1}, {"C", 1}});
  fl::Transform* a = &U("A")->transform();

  if (GetParam().separate)
    strand->SeparateObj(a);
  else
    strand->RemoveObj(a);

  EXPECT_EQ(Lying(*strand), "B B");
  std::string rest;
  for (SplineUpdater* f : NewFollowers(strand))
    rest += (f->transform().parent() == a ? "piece: " : "tail: ") + Lying(*f) + "; ";
  EXPECT_EQ(rest, GetParam().piece);
}

INSTANTIATE_TEST_SUITE_P(IceCream, StrandTwoPlacesTest,
                         ::testing::Values(TwoPlacesCase{"Remove", false, "tail: C; "},
                                           TwoPlacesCase{"Separate", true,
                                                         "tail: C; piece: A A A; "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrandFollowerTest, AUnitOnBothSidesOfACutStaysUnderBothStrands) {
  // B's points lie before and after C's: after cutting C, B carries part of each strand, and
  // its own cut later must reach both.
  SplineUpdater* strand = StrandOver({{"A", 1}, {"B", 1}, {"C", 1}, {"B", 1}});
  strand->RemoveObj(&U("C")->transform());
  const auto tails = NewFollowers(strand);
  ASSERT_EQ(tails.size(), 1u);
  SplineUpdater* tail = tails[0];
  EXPECT_EQ(Lying(*strand), "A B");
  EXPECT_EQ(Lying(*tail), "B");
  EXPECT_TRUE(Lists("B", strand));
  EXPECT_TRUE(Lists("B", tail));

  // B leaves as the units do: through every strand it lists.
  IceCreamController& b = UnitOf(U("B"));
  for (size_t i = 0; i < b.splines.size(); ++i)
    if (auto* f = b.splines[i]->GetComponent<SplineUpdater>()) f->RemoveObj(&U("B")->transform());
  EXPECT_EQ(Lying(*strand), "A");
  EXPECT_EQ(Lying(*tail), "");
}

// --- reversal, self-removal, the rebuilt curve -------------------------------------------------

TEST_F(StrandFollowerTest, AStrandTurnsRoundOnceAndItsCutsInheritTheTurn) {
  SplineUpdater* strand = StrandOver({{"A", 2}, {"B", 1}, {"C", 1}});
  const fl::Vector3 firstOfA = strand->localPos[0];

  strand->Reverse();
  EXPECT_TRUE(strand->reversed);
  EXPECT_EQ(Lying(*strand), "C B A A");
  EXPECT_EQ(strand->localPos[3], firstOfA) << "positions turn round with their units";
  strand->Reverse();
  EXPECT_EQ(Lying(*strand), "C B A A") << "a second turn changes nothing";

  strand->RemoveObj(&U("B")->transform());
  const auto tails = NewFollowers(strand);
  ASSERT_EQ(tails.size(), 1u);
  EXPECT_EQ(Lying(*tails[0]), "A A");
  EXPECT_TRUE(tails[0]->reversed);
  tails[0]->Reverse();
  EXPECT_EQ(Lying(*tails[0]), "A A");
  EXPECT_EQ(tails[0]->localPos[1], firstOfA) << "an inherited turn is not undone";
}

TEST_F(StrandFollowerTest, AStrandWithNothingLeftRemovesItselfAtItsNextUpdate) {
  SplineUpdater* strand = StrandOver({{"C", 3}});
  fl::Ref<fl::GameObject> object = &strand->gameObject();
  Frames(1);
  ASSERT_TRUE(object);

  strand->RemoveObj(&U("C")->transform());
  EXPECT_EQ(NewFollowers(strand).size(), 0u);
  EXPECT_TRUE(object) << "still there until it updates";
  Frames(1);
  EXPECT_FALSE(object);
}

TEST_F(StrandFollowerTest, EveryFrameThePointsFollowTheirUnitsAndTaperAtBothEnds) {
  SplineUpdater* strand = StrandOver({{"A", 2}, {"B", 2}, {"C", 2}});
  fl::Ref<fl::SplineComputer> sc = strand->GetComponent<fl::SplineComputer>();
  fl::Ref<fl::SplineMesh> sm = strand->GetComponent<fl::SplineMesh>();
  const fl::Vector3 start = strand->transform().position();
  Frames(1);

  ASSERT_EQ(sc->pointCount(), 6);
  for (int j = 0; j < 6; ++j) {
    const fl::Transform& on = *strand->transforms[size_t(j)];
    EXPECT_NEAR(
        glm::distance(sc->GetPoint(j).position, on.TransformPoint(strand->localPos[size_t(j)])), 0,
        1e-4)
        << "point " << j;
    EXPECT_FLOAT_EQ(sc->GetPoint(j).size, j == 0 || j == 5 ? 0.01f : 1) << "point " << j;
  }
  EXPECT_EQ(sm->GetChannel(0).count, fl::math::CeilToInt(float(sc->sampleCount()) / 60));
  EXPECT_NEAR(strand->transform().position().z - start.z, 5.0f / 60, 1e-5)
      << "the strand's node runs with the column";

  // B moves aside: its two points go with it, the others stay.
  const fl::Vector3 a0 = sc->GetPoint(0).position;
  const fl::Vector3 b0 = sc->GetPoint(2).position;
  U("B")->transform().Translate({0.7f, 0, 0});
  Frames(1);
  EXPECT_NEAR(glm::distance(sc->GetPoint(0).position, a0), 0, 1e-4);
  EXPECT_NEAR(sc->GetPoint(2).position.x - b0.x, 0.7f, 1e-4);

  // A strand of one point is a thread.
  SplineUpdater* single = StrandOver({{"D", 1}});
  Frames(1);
  EXPECT_FLOAT_EQ(single->GetComponent<fl::SplineComputer>()->GetPoint(0).size, 0.01f);
}

TEST_F(StrandFollowerTest, AUnitThatVanishedWithoutLettingGoIsDroppedFromTheStrand) {
  SplineUpdater* strand = StrandOver({{"A", 2}, {"B", 2}, {"C", 2}});
  fl::Destroy(U("B"));
  Frames(2);
  EXPECT_EQ(Lying(*strand), "A A C C");
  EXPECT_EQ(strand->GetComponent<fl::SplineComputer>()->pointCount(), 4);
}

}  // namespace
}  // namespace columntest
