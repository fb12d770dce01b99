// A topping machine's nozzle drawing strands over the units under it: one strand per unit,
// frozen when the ray moves on (separate mode), or one strand over the column held by a
// follower that survives short gaps (continuous mode); where the points go; who pays.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

// Steps the game frame by frame with a nozzle over some units, then compares the drawer's state
// with each unit's slot, strand list and price. The first test lets the running column pass under
// the nozzle; the others fix a nozzle at a remote spot and move units in and out of its ray by
// hand, so a unit that can take a strand gains one point per frame. A strand begins in a unit's
// slot (splineSC) and is listed in its splines; finishing it in separate mode empties the slot but
// leaves the object listed. Expected prices start from 1 and add 2 for each kind of topping.
constexpr float kFrame = 1.0f / 60;

class StrandDrawerTest : public IceCreamFixture {
 protected:
  // A nozzle well away from the column, over the spot `spot` (at ground level).
  MachineController* MachineOver(bool separate, bool softServe = true, bool syrup = false) {
    MachineController* m = MakeMachine(spot + fl::Vector3(0, 3, 0), separate, softServe, syrup);
    // The machine starts on the frame after it is built. Spending that frame here, before a unit
    // is under the nozzle, lets the tests equate later frames with points laid.
    Frames(1);
    return m;
  }
  // A waiting unit whose receiving surface is under the nozzle (offset across the track by dx).
  fl::GameObject* UnitUnder(const std::string& name, float dx = 0) {
    // A base at 0.5 puts the receiving surface at 0.5 + 0.52 = 1.02, below the nozzle at height 3.
    return MakeUnit(name, spot + fl::Vector3(dx, 0.5f, 0));
  }
  static void Away(fl::GameObject* u) { u->transform().Translate({6, 0, 0}); }
  static const StrandDrawer& Drawer(const MachineController* m, size_t k = 0) {
    return *m->drawers().at(k);
  }
  // Null once the unit's strand is finished, so a test that needs the strand afterwards must take
  // a Ref to it or its object beforehand.
  static fl::SplineComputer* Slot(fl::GameObject* u) { return UnitOf(u).splineSC.at(0).get(); }
  float SurfaceTop() const { return spot.y + 0.5f + kSurfaceTop; }

  const fl::Vector3 spot{-40, 0, 10};
};

// --- separate mode -------------------------------------------------------------------------

TEST_F(StrandDrawerTest, SeparateModeHandsEachUnitItsOwnStrandAndEachPaysOnce) {
  // The column runs under the nozzle: its units' surfaces touch, so the ray goes from one to the
  // next without a miss, and misses once the last one has passed.
  const float z = column[3]->transform().position().z + 2;
  MachineController* m = MakeMachine({0, 3, z}, true);
  Frames(1);
  const StrandDrawer& d = Drawer(m);
  std::vector<fl::GameObject*> reached;
  for (int f = 0; f < 80; ++f) {
    IceCreamController* was = d.current();
    // Taken before the frame runs, because the slot may be emptied during it. A Ref turns false
    // when its component is destroyed, which the check below relies on; a raw pointer would
    // dangle.
    fl::Ref<fl::SplineComputer> drawing = was ? was->splineSC[0].get() : nullptr;
    Frames(1);
    IceCreamController* now = d.current();
    if (now == was) continue;
    reached.push_back(&now->gameObject());
    EXPECT_NE(Slot(&now->gameObject()), nullptr) << "a strand begins on the unit reached";
    if (was) {
      EXPECT_FALSE(drawing) << "the unit before is finished on the frame the ray arrives";
    }
  }
  ASSERT_EQ(reached, (std::vector<fl::GameObject*>{column[3], column[2], column[1]}));
  EXPECT_EQ(Pulses(Impact::Light), 3);
  // Three units at 1 + 2 each make 9.
  EXPECT_EQ(priceText->text, "9$") << "the price on screen has risen with the toppings";
  for (fl::GameObject* u : reached) {
    IceCreamController& unit = UnitOf(u);
    EXPECT_EQ(unit.price, 3) << u->name << " pays +2 once";
    EXPECT_TRUE(unit.hasSoftServe);
    EXPECT_EQ(Slot(u), nullptr) << "finished: the slot is spent";
    ASSERT_EQ(unit.splines.size(), 1u);
    fl::GameObject* frozen = unit.splines[0].get();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->transform().parent(), &u->transform());
    EXPECT_EQ(frozen->GetComponent<fl::SplineComputer>(), nullptr);
    EXPECT_EQ(frozen->GetComponent<fl::SplineMesh>(), nullptr);
    // The mesh has to outlive the spline components that built it, so the renderer is asked for
    // what it draws now.
    const auto mesh = frozen->GetComponent<fl::MeshRenderer>()->DrawnMesh();
    EXPECT_TRUE(mesh && !mesh->vertices.empty()) << u->name << "'s strand stays as a mesh";
  }
}

TEST_F(StrandDrawerTest, AMachineWithSoftServeAndSyrupChargesForBoth) {
  MachineController* m = MachineOver(true, true, true);
  EXPECT_EQ(m->drawers().size(), 2u) << "two drawers on the one nozzle";
  fl::GameObject* u = UnitUnder("U");
  Frames(3);
  IceCreamController& unit = UnitOf(u);
  EXPECT_TRUE(unit.hasSoftServe);
  EXPECT_TRUE(unit.hasSyrup);
  // 1 to start with, plus 2 for soft serve and 2 for syrup.
  EXPECT_EQ(unit.price, 5);
  // The unit stays under the ray, so a charge made per frame or per point would show here.
  Frames(3);
  EXPECT_EQ(unit.price, 5);
}

// --- continuous mode -----------------------------------------------------------------------

struct GapCase {
  const char* name;
  int missedFrames;
  bool sameStrand;
};
void PrintTo(const GapCase& c, std::ostream* os) {
  *os << c.name;
}
class StrandGapTest : public StrandDrawerTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(StrandGapTest, AShortGapContinuesTheStrandALongerOneTurnsItRound) {
  const GapCase& c = GetParam();
  MachineController* m = MachineOver(false);
  fl::GameObject* first = UnitUnder("First");
  Frames(3);
  // Held as a Ref because the longer gap moves drawing to another slot, and the test must still
  // tell whether this strand survived.
  fl::Ref<fl::SplineComputer> strand = Slot(first);
  ASSERT_TRUE(strand);
  auto* follower = strand->GetComponent<SplineUpdater>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(Lying(*follower), "First First First");

  Away(first);
  Frames(c.missedFrames);
  fl::GameObject* next = UnitUnder("Next");
  Frames(1);

  IceCreamController& n = UnitOf(next);
  EXPECT_EQ(n.price, 3) << "the next unit pays either way";
  ASSERT_TRUE(strand) << "the old strand lives on, on its unit";
  if (c.sameStrand) {
    EXPECT_FALSE(follower->reversed);
    EXPECT_EQ(Lying(*follower), "First First First Next");
    EXPECT_EQ(Drawer(m).current(), &UnitOf(first)) << "the strand stays in the first unit's slot";
    EXPECT_TRUE(Contains(n.splines, &strand->gameObject()));
    EXPECT_EQ(Followers().size(), 1u) << "no second strand";
    return;
  }
  EXPECT_TRUE(follower->reversed) << "a strand the nozzle lost is turned round";
  // The names read the same in either direction, so only the flag above shows the turn; this line
  // shows that no point was added or lost.
  EXPECT_EQ(Lying(*follower), "First First First");
  EXPECT_EQ(Drawer(m).current(), &n);
  ASSERT_NE(Slot(next), strand.get()) << "a new strand begins on the next unit";
  EXPECT_TRUE(Contains(n.splines, &Slot(next)->gameObject()));
  EXPECT_FALSE(Contains(n.splines, &strand->gameObject()));
}

// At 60 frames a second the gaps are 12 / 60 = 0.2 s and 18 / 60 = 0.3 s, so the longest gap a
// strand survives lies between them.
INSTANTIATE_TEST_SUITE_P(IceCream, StrandGapTest,
                         ::testing::Values(GapCase{"AFifthOfASecond", 12, true},
                                           GapCase{"ThreeTenthsOfASecond", 18, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StrandDrawerTest, ContinuousModeLaysOneStrandOverUnitsWithoutSlotsOfTheirOwn) {
  MachineOver(false);
  fl::GameObject* first = UnitUnder("First");
  Frames(2);
  fl::Ref<fl::SplineComputer> strand = Slot(first);
  fl::GameObject* second = UnitUnder("Second");
  // Nulls the entries but keeps their number, so index 0 stays valid. Unlike in separate mode, an
  // empty slot is no obstacle here, since the strand lives in the first unit's slot.
  UnitOf(second).splineSC.assign(UnitOf(second).splineSC.size(), nullptr);
  Away(first);
  Frames(2);
  ASSERT_TRUE(strand);
  EXPECT_EQ(Lying(*strand->GetComponent<SplineUpdater>()), "First First Second Second");
  EXPECT_EQ(UnitOf(second).price, 3);
  EXPECT_TRUE(UnitOf(second).hasSoftServe);
}

// --- where the points go -------------------------------------------------------------------

struct PointCase {
  const char* name;
  bool separate;
};
void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}
class StrandPointTest : public StrandDrawerTest, public ::testing::WithParamInterface<PointCase> {
 protected:
  // Point j of the strand on `u`, in world space, wherever the mode keeps it.
  fl::Vector3 PointOf(fl::GameObject* u, int j) {
    // `u` must be the unit the strand began on, as only its slot holds the strand.
    fl::SplineComputer* sc = Slot(u);
    if (GetParam().separate) return sc->GetPoint(j).position;
    const auto* f = sc->GetComponent<SplineUpdater>();
    // A continuous strand keeps each point local to the unit it lies on; transforms and localPos
    // run in parallel, so one index serves both.
    return f->transforms.at(size_t(j))->TransformPoint(f->localPos.at(size_t(j)));
  }
};

TEST_P(StrandPointTest, TheFirstPointLeadsByOneFrameOfTravelTheRestLieAboveTheirHits) {
  MachineOver(GetParam().separate);
  fl::GameObject* u = UnitUnder("U");
  Frames(3);
  // 1.02 for the surface plus 0.15 of clearance gives 1.17.
  const float above = SurfaceTop() + 0.15f;
  const fl::Vector3 first = PointOf(u, 0);
  EXPECT_NEAR(first.z - spot.z, kFrame * PlayerController::movementSpeed, 1e-4);
  EXPECT_NEAR(first.y, above, 1e-4);
  EXPECT_NEAR(first.x, spot.x, 1e-4);
  for (int j = 1; j < 3; ++j)
    EXPECT_NEAR(glm::distance(PointOf(u, j), fl::Vector3(spot.x, above, spot.z)), 0, 1e-4)
        << "point " << j;
}

INSTANTIATE_TEST_SUITE_P(IceCream, StrandPointTest,
                         ::testing::Values(PointCase{"Separate", true},
                                           PointCase{"Continuous", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LandingCase {
  const char* name;
  float dx;     // the unit's offset across the track from under the nozzle
  bool laid;    // a point goes on the unit
  // Read only when `laid` is true.
  float above;  // how far over the surface hit the point lies
};
void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << c.name;
}
class StrandLandingTest : public StrandDrawerTest,
                          public ::testing::WithParamInterface<LandingCase> {};

TEST_P(StrandLandingTest, APointBesideTheUnitsGoesToTheNearestOneAndSitsALittleHigher) {
  const LandingCase& c = GetParam();
  // The surface beside the units is level with their own surfaces.
  MakeBeside(spot);
  MachineOver(true);
  fl::GameObject* u = UnitUnder("U", c.dx);
  Frames(3);
  fl::SplineComputer* sc = Slot(u);
  IceCreamController& unit = UnitOf(u);
  if (!c.laid) {
    EXPECT_EQ(unit.price, 1);
    EXPECT_TRUE(unit.splines.empty());
    return;
  }
  ASSERT_GE(sc->pointCount(), 2);
  EXPECT_EQ(unit.price, 3);
  // Both surfaces lie at 1.02, so a hit on the unit gives 1.17 and one beside it 1.19. Point 1 is
  // used because point 0 is shifted along the track.
  EXPECT_NEAR(sc->GetPoint(1).position.y, SurfaceTop() + c.above, 1e-4);
  // With the unit 0.32 to the side, this shows that the point is not pulled over to the unit's
  // centre.
  EXPECT_NEAR(sc->GetPoint(1).position.x, spot.x, 1e-4) << "right over the hit";
}

// The sideways reach lies between 0.32, which is accepted, and 0.36, which is refused.
INSTANTIATE_TEST_SUITE_P(IceCream, StrandLandingTest,
                         ::testing::Values(LandingCase{"OnTheUnit", 0, true, 0.15f},
                                           LandingCase{"BesideTheUnit", 0.32f, true, 0.17f},
                                           LandingCase{"TooFarBeside", 0.36f, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a unit with no strand to extend ---------------------------------------------------------

TEST_F(StrandDrawerTest, AUnitWithAnEmptySlotGetsNothingAndTheNextOneItsStrand) {
  const MachineController* m = MachineOver(true);
  fl::GameObject* bare = UnitUnder("Bare");
  UnitOf(bare).splineSC[0] = nullptr;  // a template that left the slot unfilled
  Frames(3);
  EXPECT_EQ(UnitOf(bare).price, 1);
  EXPECT_TRUE(UnitOf(bare).splines.empty());
  EXPECT_EQ(Drawer(m).current(), &UnitOf(bare)) << "the drawer keeps following the units";

  Away(bare);
  fl::GameObject* next = UnitUnder("Next");
  Frames(2);
  ASSERT_NE(Slot(next), nullptr);
  // One point for each of the two frames, so the frames over the bare unit left nothing behind in
  // the count.
  EXPECT_EQ(Slot(next)->pointCount(), 2);
  EXPECT_EQ(UnitOf(next).price, 3);
}

TEST_F(StrandDrawerTest, AUnitBackUnderTheNozzleAfterItsStrandWasFinishedGetsNoSecond) {
  const MachineController* m = MachineOver(true);
  fl::GameObject* u = UnitUnder("U");
  Frames(3);
  // Taken while the slot is still filled; the object is checked at the end, after the slot has
  // been emptied.
  fl::Ref<fl::GameObject> first = &Slot(u)->gameObject();
  Away(u);
  // One missed frame is enough in separate mode, whereas a continuous strand survives twelve.
  Frames(1);  // the miss finishes it
  u->transform().Translate({-6, 0, 0});
  Frames(3);
  EXPECT_EQ(Slot(u), nullptr);
  EXPECT_EQ(UnitOf(u).price, 3) << "paid once";
  EXPECT_EQ(UnitOf(u).splines.size(), 1u);
  // The three points from before the miss; the three frames after the return add none.
  EXPECT_EQ(Drawer(m).points(), 3) << "no point laid while there is no strand to extend";

  Away(u);
  fl::GameObject* next = UnitUnder("Next");
  Frames(2);
  ASSERT_NE(Slot(next), nullptr) << "the drawer still draws";
  EXPECT_EQ(UnitOf(next).price, 3);
  EXPECT_TRUE(first);
}

}  // namespace
}  // namespace columntest
