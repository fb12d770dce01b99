/*
 * Steps a physics world frame by frame and checks which trigger enter and exit messages each
 * collider's owner receives. The tests build objects with the fixture's Make, Box and Body, move
 * them by writing localPosition, run Frames, then compare what TakeJournal returns. A journal line
 * reads "listener enter other", so a meeting of two plain objects gives two lines. The tests count
 * on TakeJournal handing over only what arrived since the last call, which is why some call it
 * just to drop the setup messages. Objects usually start apart or get one frame to settle before
 * the move under test.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace fl;
using fltest::ContactLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

enum class Side { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };

// One row of the pair table: who moves, who stays at the origin, and whether messages are due.
struct PairCase {
  // Doubles as the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Side mover;
  Side target;
  bool fires;
  // Defaults to false so that only the row about layers has to set it.
  bool ignoreLayers = false;
};

class TriggerTest : public fltest::PhysicsTest {
 protected:
  // A unit box that is solid or a trigger, with a kinematic or dynamic body or none.
  GameObject* MakeSide(const std::string& name, Side side, Vector3 at, int layer) {
    GameObject* o = Make(name, at, layer);
    // Only the shape's trigger flag differs here; whether there is a body is decided separately
    // below, and the two Static sides get none.
    const bool trigger = side == Side::StaticTrigger || side == Side::KinematicTrigger ||
                         side == Side::DynamicTrigger;
    Box(o, {1, 1, 1}, trigger);
    if (side == Side::Kinematic || side == Side::KinematicTrigger) Body(o, true);
    if (side == Side::Dynamic || side == Side::DynamicTrigger) Body(o, false);
    return o;
  }
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, EntersWhenTheyMeetAndExitsWhenTheyPart) {
  const PairCase& c = GetParam();
  // 8 and 15 are the layers given to the mover and the target just below; changing one place means
  // changing the other.
  if (c.ignoreLayers) physics.layers().SetIgnore(8, 15);
  GameObject* target = MakeSide("Target", c.target, {0, 0, 0}, 15);
  GameObject* mover = MakeSide("Mover", c.mover, {-5, 0, 0}, 8);
  Frames(1);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "apart, nothing happens";

  // Both boxes are 1 wide, so at 0.5 the mover spans x = 0..1 and overlaps the target's -0.5..0.5
  // by half. The starting point, -5, left a gap of 4.
  mover->transform().localPosition = {0.5f, 0, 0};  // scripts move all of them, bodies too
  Frames(1);
  if (c.fires)
    EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Mover enter Target", "Target enter Mover"));
  else
    EXPECT_THAT(TakeJournal(), IsEmpty());

  Frames(2);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "staying inside sends nothing more";

  // At 5 the mover spans 4.5..5.5, clear of the target on the other side, so a pair that met must
  // now part.
  mover->transform().localPosition = {5, 0, 0};
  Frames(1);
  if (c.fires)
    EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Mover exit Target", "Target exit Mover"));
  else
    EXPECT_THAT(TakeJournal(), IsEmpty());
  (void)target;
}

// The rows follow one rule: messages come when at least one side is a trigger, at least one side
// has a body, and the layers do not ignore each other. Each row that expects silence breaks
// exactly one of these, except that the two static rows both lack a body.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(
        PairCase{"DynamicBodyIntoStaticTrigger", Side::Dynamic, Side::StaticTrigger, true},
        PairCase{"KinematicBodyIntoStaticTrigger", Side::Kinematic, Side::StaticTrigger, true},
        PairCase{"KinematicTriggerOverStaticCollider", Side::KinematicTrigger, Side::Static, true},
        PairCase{"DynamicTriggerOverStaticCollider", Side::DynamicTrigger, Side::Static, true},
        PairCase{"TriggerWithBodyIntoStaticTrigger", Side::KinematicTrigger, Side::StaticTrigger,
                 true},
        PairCase{"KinematicTriggerIntoKinematicBody", Side::KinematicTrigger, Side::Kinematic,
                 true},
        PairCase{"StaticTriggerOverStaticCollider", Side::StaticTrigger, Side::Static, false},
        PairCase{"StaticTriggerOverStaticTrigger", Side::StaticTrigger, Side::StaticTrigger, false},
        PairCase{"SolidKinematicAgainstSolidStatic", Side::Kinematic, Side::Static, false},
        PairCase{"LayersIgnoringEachOther", Side::Kinematic, Side::StaticTrigger, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, MessageGoesToTheColliderAndItsBodyCarryingTheOtherCollider) {
  GameObject* unit = Make("Unit", {-5, 0, 0}, 8);
  Body(unit, true);
  // Surface is a child with a collider but no body of its own, while Unit has the body and no
  // collider. A message to Unit can therefore only come by way of the body.
  GameObject* surface = Make("Surface", {0, 1, 0}, 9, &unit->transform());
  Box(surface, {1, 0.2f, 1}, true);
  GameObject* gate = Make("Gate", {0, 1, 0}, 12);
  Box(gate, {1, 1, 1});
  Frames(1);
  // This brings Surface to (0, 1, 0), right onto Gate. Three lines follow: the collider's object
  // and the body's object each hear of Gate, but Gate hears once, and of Surface rather than Unit.
  unit->transform().localPosition = {0, 0, 0};
  Frames(1);
  EXPECT_THAT(TakeJournal(),
              UnorderedElementsAre("Surface enter Gate", "Unit enter Gate", "Gate enter Surface"));
}

TEST_F(TriggerTest, ABodysPartMeetsTriggersWhereThePartIs) {
  // A carried capsule 3 m above its body's origin, turned to lie along x: it reaches x = 1.5
  // either side of the body, and 0.5 up and down.
  GameObject* unit = Make("Unit", {-5, 0, 0}, 8);
  Body(unit, true);
  GameObject* pole = Make("Pole", {0, 3, 0}, 8, &unit->transform());
  // A quarter turn about z lays the capsule's long axis, y, along x. With height 3 it then reaches
  // 3 / 2 = 1.5 to each side.
  pole->transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1));
  auto* capsule = pole->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  GameObject* zone = Make("Zone", {2.2f, 3, 0}, 15);
  Box(zone, {1, 1, 1}, true);  // from x = 1.7
  Frames(1);
  TakeJournal();
  // The zone spans x = 1.7..2.7. The leading end is at 1.6 for body x = 0.1 and 1.8 for 0.3, so
  // enter falls between them; the trailing end is at 2.6 for 4.1 and 2.8 for 4.3, so exit falls
  // there. An empty string means the zone should hear nothing.
  const struct {
    float x;
    const char* seen;  // by the zone
  } steps[] = {
      {0.1f, ""}, {0.3f, "Zone enter Pole"}, {2.2f, ""}, {4.1f, ""}, {4.3f, "Zone exit Pole"}};
  for (const auto& step : steps) {
    unit->transform().localPosition = {step.x, 0, 0};
    Frames(1);
    // Starts empty at each step, so a silent step compares equal to "". Should the zone hear twice
    // in one step, only the last line is compared.
    std::string seen;
    for (const std::string& line : TakeJournal())
      if (line.starts_with("Zone")) seen = line;
    EXPECT_EQ(seen, step.seen) << "body at x = " << step.x;
  }
}

// All three boxes lie in the same place, and both a trigger with a solid and a trigger with a
// trigger are among them. Only their sharing Unit's body keeps them silent.
TEST_F(TriggerTest, CollidersOfOneBodyNeverMeet) {
  GameObject* unit = Make("Unit", {0, 0, 0}, 8);
  Body(unit, true);
  Box(unit, {1, 1, 1}, true);
  GameObject* part = Make("Part", {0, 0, 0}, 8, &unit->transform());
  Box(part, {1, 1, 1});
  GameObject* other = Make("OtherTrigger", {0, 0, 0}, 8, &unit->transform());
  Box(other, {1, 1, 1}, true);
  Frames(3);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

// The ways a collider can stop taking part in a meeting while it is still inside the zone.
enum class Removal {
  DestroyCollider,
  DestroyObject,
  DeactivateObject,
  DisableCollider,
  RemoveBody
};

struct RemovalCase {
  const char* name;
  Removal how;
  // Whether the removal can be undone. When false the test returns before it touches unit and box
  // again, which matters because a destroyed one must not be used.
  bool canComeBack;
};

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TriggerRemovalTest, NoExitWhenRemovedWhileInsideAndEnterAgainWhenBack) {
  const RemovalCase& c = GetParam();
  GameObject* zone = Make("Zone", {0, 0, 0}, 15);
  Box(zone, {2, 2, 2}, true);
  GameObject* unit = Make("Unit", {0, 0, 0}, 8);
  BoxCollider* box = Box(unit);
  Rigidbody* body = Body(unit, true);
  Frames(1);
  // An ASSERT, because without a first enter the silence checked afterwards would prove nothing.
  ASSERT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));

  switch (c.how) {
    case Removal::DestroyCollider:
      world.Destroy(box);
      break;
    case Removal::DestroyObject:
      world.Destroy(unit);
      break;
    case Removal::DeactivateObject:
      unit->SetActive(false);
      break;
    case Removal::DisableCollider:
      box->SetEnabled(false);
      break;
    case Removal::RemoveBody:
      world.Destroy(body);  // the box stays, now static: static against static says nothing
      break;
  }
  Frames(2);
  // With its body gone the box is still there, so it is also moved well out of the zone: the
  // parting must stay silent too. In this case unit itself was not destroyed and may be used.
  if (c.how == Removal::RemoveBody) unit->transform().localPosition = {10, 0, 0};
  Frames(1);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  if (!c.canComeBack) return;

  // Each of these calls undoes one of the two reversible removals; for the other case it sets what
  // is already so. The fresh enter shows that the old meeting was dropped and not merely paused.
  unit->SetActive(true);
  box->SetEnabled(true);
  Frames(1);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));
}

INSTANTIATE_TEST_SUITE_P(
    Removals, TriggerRemovalTest,
    ::testing::Values(RemovalCase{"DestroyCollider", Removal::DestroyCollider, false},
                      RemovalCase{"DestroyObject", Removal::DestroyObject, false},
                      RemovalCase{"DeactivateObject", Removal::DeactivateObject, true},
                      RemovalCase{"DisableCollider", Removal::DisableCollider, true},
                      RemovalCase{"RemoveBody", Removal::RemoveBody, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HandlerDestroyingTheOtherStopsItsMessages) {
  GameObject* hazard = Make("Hazard", {0, 0, 0}, 24);
  Box(hazard, {1, 1, 1}, true);
  GameObject* unit = Make("Unit", {-5, 0, 0}, 8);
  Box(unit);
  Body(unit, true);
  // Whichever hears first destroys the other; the other must hear nothing, now or later.
  for (GameObject* o : {hazard, unit}) {
    // Both sides get the same handler, so the test holds whichever of them is told first.
    auto* log = o->GetComponent<ContactLog>();
    log->onEnter = [this](Collider& other) { world.Destroy(&other.gameObject()); };
  }
  Frames(1);
  // The unit starts apart and moves in only after the handlers are set, so the first enter already
  // runs one of them.
  unit->transform().localPosition = {0, 0, 0};
  Frames(1);
  const auto journal = TakeJournal();
  // Must stop the test on failure, since journal[0] is read next.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_TRUE(journal[0] == "Hazard enter Unit" || journal[0] == "Unit enter Hazard");
  Frames(2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(TriggerTest, ExitComesBeforeEnterInTheSameStep) {
  GameObject* first = Make("First", {0, 0, 0}, 15);
  Box(first, {1, 1, 1}, true);
  GameObject* second = Make("Second", {3, 0, 0}, 15);
  Box(second, {1, 1, 1}, true);
  GameObject* unit = Make("Unit", {0, 0, 0}, 8);
  // Half as wide as the zones: at x = 3 it spans 2.75..3.25, wholly inside Second's 2.5..3.5 and
  // far from First's -0.5..0.5. One move thus ends one meeting and starts the other.
  Box(unit, {0.5f, 0.5f, 0.5f});
  Body(unit, true);
  Frames(1);
  TakeJournal();
  unit->transform().localPosition = {3, 0, 0};
  Frames(1);
  auto journal = TakeJournal();
  std::vector<std::string> unitSide;
  for (const auto& line : journal)
    if (line.starts_with("Unit")) unitSide.push_back(line);
  // ElementsAre checks order, which is the point here. Only Unit's own lines are kept, so nothing
  // is asked about the order between different listeners.
  EXPECT_THAT(unitSide, ElementsAre("Unit exit First", "Unit enter Second"));
  (void)second;
}

TEST_F(TriggerTest, PulsingTriggerEntersAsItGrowsAndExitsAsItShrinks) {
  // A unit in the column swells and shrinks back when it scores; its trigger follows its scale.
  GameObject* zone = Make("Zone", {1.5f, 0, 0}, 15);
  Box(zone, {1, 1, 1}, true);  // left face at x = 1
  GameObject* unit = Make("Unit", {0, 0, 0}, 8);
  auto* capsule = unit->AddComponent<CapsuleCollider>();
  capsule->isTrigger = true;
  capsule->radius = 0.5f;
  Body(unit, true);
  // Each size but the largest comes twice, once growing and once shrinking. At 2.1 the side is at
  // x = 1.05 and at 1.9 it is at 0.95, so enter comes at the first 2.1, the second 2.1 is still
  // inside, and exit comes at the second 1.9.
  const std::vector<float> scales = {1, 1.5f, 1.9f, 2.1f, 2.3f, 2.1f, 1.9f, 1.5f, 1};
  std::vector<std::string> seen;
  for (float scale : scales) {
    unit->transform().localScale = Vector3(scale);
    Frames(1);
    for (const std::string& line : TakeJournal())
      if (line.starts_with("Unit")) seen.push_back(std::to_string(scale).substr(0, 3) + " " + line);
  }
  // The capsule's side reaches x = 0.5 * scale: past the zone's face from 2.0 up.
  EXPECT_THAT(seen, ElementsAre("2.1 Unit enter Zone", "1.9 Unit exit Zone"));

  // The scale is back at 1 after the loop, so the side now reaches x = 1.2, past the zone's face
  // at 1, with no change to the transform.
  capsule->radius = 1.2f;  // a field change grows it as well
  Frames(1);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));
}

TEST_F(TriggerTest, UnitRestingExactlyOnAZoneStaysInUntilItLeaves) {
  // Face to face to the last bit: the geometry cannot tell, Bullet decides, and a unit standing
  // there frame after frame gets the same answer every time.
  GameObject* zone = Make("Zone", {0, 0, 0}, 15);
  Box(zone, {1, 1, 1}, true);  // left face at x = -0.5
  GameObject* unit = Make("Unit", {-5, 0, 0}, 8);
  Box(unit);
  Body(unit, true);
  // At -1 the unit's right face lies exactly on the zone's left face, at x = -0.5. Touching counts
  // as inside at frames 1, 8 and 11; going deeper at frame 4 and back at 5 changes nothing; -5 at
  // frame 7 and -1.5 at frame 10 really part them.
  const std::vector<float> path = {-5, -1, -1, -1, -0.5f, -1, -1, -5, -1, -1, -1.5f, -1};
  std::vector<std::string> seen;
  for (size_t frame = 0; frame < path.size(); ++frame) {
    unit->transform().localPosition = {path[frame], 0, 0};
    Frames(1);
    for (const std::string& line : TakeJournal())
      if (line.starts_with("Unit")) seen.push_back(std::to_string(frame) + " " + line);
  }
  EXPECT_THAT(seen, ElementsAre("1 Unit enter Zone", "7 Unit exit Zone", "8 Unit enter Zone",
                                "10 Unit exit Zone", "11 Unit enter Zone"));
}

TEST_F(TriggerTest, LayerMatrixChangedMidLevelTakesEffectAtTheNextStep) {
  GameObject* zone = Make("Zone", {0, 0, 0}, 15);
  Box(zone, {1, 1, 1}, true);
  GameObject* unit = Make("Unit", {0, 0, 0}, 8);
  Box(unit);
  Body(unit, true);
  // Set before the first frame, so the overlapping pair is kept apart from the very start.
  physics.layers().SetIgnore(8, 15);
  Frames(2);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "kept apart";
  physics.layers().SetIgnore(8, 15, false);
  Frames(1);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));
  // Nothing moves in this test; each change of outcome comes from the matrix alone. Ignoring the
  // layers again drops the pair without an exit, and CollideAll later brings a new enter.
  physics.layers().SetIgnore(8, 15);
  Frames(2);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "a pair the matrix parts ends quietly";
  physics.layers().CollideAll();
  Frames(1);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));
}

TEST_F(TriggerTest, NoPhysicsStepAtTimeScaleZero) {
  GameObject* zone = Make("Zone", {0, 0, 0}, 15);
  Box(zone, {1, 1, 1}, true);
  GameObject* unit = Make("Unit", {-5, 0, 0}, 8);
  Box(unit);
  Body(unit, true);
  Frames(1);
  // This setting is not part of the test's own objects, so it must go back to 1. The check in
  // between is an EXPECT, which lets the reset run even when it fails.
  Time::timeScale = 0;
  unit->transform().localPosition = {0, 0, 0};
  Frames(2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  Time::timeScale = 1;
  // The move made while time stood still is noticed only now, at the first step that runs.
  Frames(1);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Zone enter Unit", "Unit enter Zone"));
}

}  // namespace
