/*
 * Plays small animators for a counted number of frames and checks the state, the normalized time
 * and the events noted by EventLog. Each test builds its animator from JSON, changes triggers,
 * parameters or speed, and then steps the world by dt. Normalized time counts passes through a
 * state, so 1.375 is three eighths into the second pass. The times are mostly sums of binary
 * fractions, which lets the tests compare them exactly.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorSystem.h"
#include "tests/CaseName.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace fl;
using fltest::AnimatorFixture;
using fltest::EventLog;

namespace {

using AnimatorTest = AnimatorFixture;

TEST_F(AnimatorTest, TriggersTakeTransitionsFromTheirStateAndFromAnyState) {
  Build(R"({"triggers": ["Go", "Stop", "Again"],
    "states": [{"name": "A", "loop": true}, {"name": "B", "loop": true},
               {"name": "C", "loop": true}],
    "transitions": [{"from": "A", "to": "B", "trigger": "Go"},
                    {"from": "*", "to": "C", "trigger": "Stop"},
                    {"from": "*", "to": "C", "trigger": "Again", "toSelf": true}]})");
  // States without a length or clip last 1 s here, so a default frame of 0.25 s moves the time by
  // 0.25.
  Step();
  EXPECT_EQ(animator->currentStateName(), "A");
  animator->SetTrigger("Go");
  Step();
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25) << "entered as the frame began";
  EXPECT_FALSE(animator->IsTriggerSet("Go")) << "taken";

  animator->SetTrigger("Go");  // B has no use for it: it waits
  Step();
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_TRUE(animator->IsTriggerSet("Go"));

  animator->SetTrigger("Stop");
  Step();
  EXPECT_EQ(animator->currentStateName(), "C");
  animator->SetTrigger("Stop");  // already there: spent without re-entering
  Step();
  // C was entered in the frame before and reached 0.25. Entering it again would have given 0.25
  // once more, so 0.5 shows that it simply played on.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
  EXPECT_FALSE(animator->IsTriggerSet("Stop"));
  animator->SetTrigger("Again");  // may re-enter
  Step();
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);

  // Go has been waiting since B could not use it. Left set, it would take A to B in the coming
  // frame.
  animator->ResetTrigger("Go");
  // A trigger the animator does not list is ignored, without an error.
  animator->SetTrigger("Nonexistent");
  animator->Play("A");
  Step();
  EXPECT_EQ(animator->currentStateName(), "A") << "the stale Go was cleared";
}

TEST_F(AnimatorTest, ExitTimesAreMetExactlyAndTheRestOfTheFrameGoesOn) {
  // A frame length that does not divide the exit times, so each exit falls inside a frame and
  // leaves a remainder to carry over.
  dt = 0.375;
  Build(R"({"triggers": ["T", "U"],
    "states": [{"name": "A"}, {"name": "B", "loop": true}, {"name": "C", "loop": true},
               {"name": "D"}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 0.5},
                    {"from": "B", "to": "C", "exitTime": 1.5, "trigger": "T"},
                    {"from": "C", "to": "D", "exitTime": 0.5, "trigger": "U"}]})");
  Step();
  EXPECT_EQ(animator->currentStateName(), "A");
  Step();  // 0.125 s to A's exit, then 0.25 s of B
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);

  animator->SetTrigger("T");  // waits for the exit time, a pass and a half in
  // B goes from 0.25 to 0.25 + 3 * 0.375 = 1.375, just short of its exit at 1.5. The next frame
  // spends 0.125 reaching it and gives the remaining 0.25 to C.
  Step(3);
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 1.375);
  Step();
  EXPECT_EQ(animator->currentStateName(), "C");
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);

  Step(3);  // past C's exit time with no trigger: C plays on
  EXPECT_EQ(animator->currentStateName(), "C");
  animator->SetTrigger("U");  // the exit time has passed: it goes at once
  Step();
  EXPECT_EQ(animator->currentStateName(), "D");
  // The whole frame belongs to D, because C was left as the frame began and not at some point
  // within it.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.375);
}

// One way of cutting time into frames, with the events it must produce. An expected entry reads
// name, normalized time, frame number.
struct PassCase {
  const char* what;
  double dt;
  int frames;
  float speed;
  float timeScale;
  std::vector<EventLog::Entry> expected;
};
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.what;
}

class EventPassTest : public AnimatorFixture, public ::testing::WithParamInterface<PassCase> {
 protected:
  // The time scale is static and outlives the test's world, so a case that sets it to 0 would
  // otherwise stop time for the tests after it.
  void TearDown() override { Time::timeScale = 1; }
};

TEST_P(EventPassTest, EveryEventFiresOncePerPassOverItsTime) {
  const PassCase& c = GetParam();
  dt = c.dt;
  // The events are listed out of order on purpose: start must still be called before half.
  Build(R"({"states": [{"name": "A", "loop": true, "events": [
    {"time": 0.5, "call": "Mark", "args": ["half"]},
    {"time": 0, "call": "Mark", "args": ["start"]}]}]})");
  // The animator exists only after Build, and no frame has run yet, so the speed counts from the
  // first one.
  animator->speed = c.speed;
  Time::timeScale = c.timeScale;
  Step(c.frames);
  EXPECT_EQ(log->entries, c.expected);
}

// An event exactly at the end of a frame fires in that frame and not again in the next. With
// quarter passes, frame 2 ends at 0.5 and calls half, and frame 4 ends at 1 and calls start. In
// the long frame each entry has the event's own time, not the time at which the frame ends. With
// no time passing or a negative speed, not even the event at 0 fires.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventPassTest,
    ::testing::Values(
        PassCase{"quarter passes",
                 0.25,
                 6,
                 1,
                 1,
                 {{"start", 0, 1}, {"half", 0.5, 2}, {"start", 1, 4}, {"half", 1.5, 6}}},
        PassCase{"frames that end exactly on the events",
                 0.5,
                 3,
                 1,
                 1,
                 {{"start", 0, 1}, {"half", 0.5, 1}, {"start", 1, 2}, {"half", 1.5, 3}}},
        PassCase{"one frame over three passes and a quarter",
                 3.25,
                 1,
                 1,
                 1,
                 {{"start", 0, 1},
                  {"half", 0.5, 1},
                  {"start", 1, 1},
                  {"half", 1.5, 1},
                  {"start", 2, 1},
                  {"half", 2.5, 1},
                  {"start", 3, 1}}},
        PassCase{
            "twice the speed", 0.25, 2, 2, 1, {{"start", 0, 1}, {"half", 0.5, 1}, {"start", 1, 2}}},
        PassCase{"speed 0", 0.25, 8, 0, 1, {}}, PassCase{"negative speed", 0.25, 8, -1, 1, {}},
        PassCase{"time scale 0", 0.25, 8, 1, 0, {}}),
    frostline::testing::ByWhat());

TEST_F(AnimatorTest, AFrameMovesTheStateByAtMostItsPassLimit) {
  dt = 1000;  // a stalled frame
  Build(R"({"states": [{"name": "A", "loop": true, "events": [
    {"time": 0.5, "call": "Mark", "args": ["half"]}]}]})");
  Step();
  // 1000 s would be 1000 passes of this 1 s state. The limit cuts that down, and with one event in
  // each pass the number of calls equals the limit.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), Animator::kMaxPassesPerFrame);
  EXPECT_EQ(log->entries.size(), size_t(Animator::kMaxPassesPerFrame));
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopStopsAtItsEndAndFiresItsEventsOnce) {
  Build(R"({"states": [{"name": "A", "length": 0.5, "events": [
    {"time": 1, "call": "Mark", "args": ["end"]}]}]})");
  Step(8);
  // A frame covers 0.25 / 0.5 = half of the state, so the end comes in frame 2. The six frames
  // after it hold the time at 1 and must not call the event again.
  EXPECT_EQ(log->entries, (std::vector<EventLog::Entry>{{"end", 1, 2}}));
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, FloatParametersDriveConditionsAndStartOffsets) {
  Build(R"({"parameters": [{"name": "mood", "value": 0.25}, "offset"],
    "states": [{"name": "A", "loop": true},
               {"name": "B", "loop": true, "offset": "offset",
                "events": [{"time": 0.125, "call": "Mark", "args": ["b"]}]}],
    "transitions": [{"from": "A", "to": "B",
                     "condition": {"parameter": "mood", "greater": 0.5}}]})");
  EXPECT_FLOAT_EQ(animator->GetFloat("mood"), 0.25f);
  EXPECT_FLOAT_EQ(animator->GetFloat("nonexistent"), 0);
  Step(2);
  EXPECT_EQ(animator->currentStateName(), "A");
  animator->SetFloat("offset", 2.25f);  // only the fraction counts
  animator->SetFloat("mood", 0.75f);
  Step();
  EXPECT_EQ(animator->currentStateName(), "B");
  // The offset 2.25 counts as 0.25, and the frame that takes the transition adds its own 0.25.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
  EXPECT_TRUE(log->entries.empty()) << "the offset starts the play head past the event";
  Step(3);
  // The event at 0.125 is first met in the second pass: frames 4, 5 and 6 end at 0.75, 1 and 1.25,
  // and the last of them crosses 1.125.
  EXPECT_EQ(log->entries, (std::vector<EventLog::Entry>{{"b", 1.125, 6}}));
}

TEST_F(AnimatorTest, PlaybackSpeedTimesStateSpeedOverStateLength) {
  Build(R"({"states": [{"name": "A", "loop": true, "length": 2, "speed": 0.5}]})");
  animator->speed = 2;
  Step(2);  // 0.25 s x 2 x 0.5 / 2 s a frame
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
  // The new speed applies from the next frame and leaves the time already played alone: 0.25 * 4 *
  // 0.5 / 2 = 0.25 more.
  animator->speed = 4;
  Step();
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceFromTheStatesOffset) {
  Build(R"({"states": [{"name": "A", "loop": true},
    {"name": "B", "loop": true, "offset": 0.5,
     "events": [{"time": 0.5, "call": "Mark", "args": ["b"]}]}]})");
  Step();
  animator->Play("B");
  EXPECT_EQ(animator->currentStateName(), "B");
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
  // An unknown state name leaves the current state playing.
  animator->Play("Nonexistent");
  EXPECT_EQ(animator->currentStateName(), "B");
  Step();
  EXPECT_EQ(log->entries, (std::vector<EventLog::Entry>{{"b", 0.5, 2}}))
      << "an event right where the state starts fires as the play head leaves it";
}

TEST_F(AnimatorTest, EventsReachEveryComponentWithTheOperation) {
  Build(R"({"triggers": ["Go"],
    "states": [{"name": "A", "loop": true, "events": [
                 {"time": 0.5, "call": "Mark", "args": ["a"]},
                 {"time": 0.75, "call": "SetTrigger", "args": ["Go"]}]},
               {"name": "B", "loop": true}],
    "transitions": [{"from": "A", "to": "B", "trigger": "Go"}]})");
  Step();
  auto* second = hero->AddComponent<EventLog>();  // joins the calls from the next frame
  // These frames end at 0.5 and 0.75, so the first calls Mark on both logs and the second calls
  // SetTrigger on the animator.
  Step(2);
  EXPECT_EQ(log->entries.size(), 1u);
  EXPECT_EQ(second->entries.size(), 1u);
  EXPECT_EQ(animator->currentStateName(), "A");
  Step();  // the animator's own SetTrigger, called by the event at 0.75, is taken next frame
  EXPECT_EQ(animator->currentStateName(), "B");
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheStateEndsThePass) {
  // One frame spans the whole pass, so both events lie within it and only the switch can keep the
  // second from being called.
  dt = 1;
  Build(R"({"states": [{"name": "A", "loop": true, "events": [
                 {"time": 0.25, "call": "Mark", "args": ["first"]},
                 {"time": 0.5, "call": "Mark", "args": ["second"]}]},
               {"name": "B", "loop": true}]})");
  log->playOnMark = "B";
  Step();
  EXPECT_EQ(log->entries, (std::vector<EventLog::Entry>{{"first", 0.25, 1}}));
  EXPECT_EQ(animator->currentStateName(), "B");
  // The rest of the frame is dropped after the switch: B waits at its start until the next frame.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, AClipMovesTheNodeAtItsPathAndOtherStatesGiveItsRestPoseBack) {
  Build(R"({"states": [
    {"name": "Swing", "loop": true, "clip": {"length": 1, "tracks": {
      "Body/ArmR": {"rotation": {"x": [[0, 0, 0, 90], [1, 90, 90, 0]]},
                    "position": [[0, [0, 0, 0]], [1, [1, 2, 3]]]}}}},
    {"name": "Still", "loop": true, "clip": {"length": 1, "tracks": {
      "Body": {"position": {"y": [[0, 5]]}}}}}]})");
  Step();
  // A quarter in: the rotation runs linearly, the flat-keyed position eases in.
  const float eased = -2 * 0.015625f + 3 * 0.0625f;
  // The keys rise 90 degrees in 1 s with slopes of 90, which makes a straight line: 0.25 * 90 =
  // 22.5.
  EXPECT_LT(math::Angle(arm->localRotation, math::Euler(22.5f, 0, 0)), 0.01f);
  // Keys without tangents are flat, so the share at 0.25 is 0.1875 - 0.03125 = 0.15625 of the way
  // to (1, 2, 3). The clip's values replace the rest position and are not added to it.
  EXPECT_NEAR(arm->localPosition.x, eased, 1e-5);
  EXPECT_NEAR(arm->localPosition.y, 2 * eased, 1e-5);
  EXPECT_NEAR(arm->localPosition.z, 3 * eased, 1e-5);
  EXPECT_EQ(arm->localScale, Vector3(2, 2, 2)) << "no clip moves its scale";

  animator->Play("Still");
  Step();
  // Still has no track for the arm, so the arm must return to the pose from the scene, which has
  // no rotation, and not stay where Swing left it.
  EXPECT_LT(math::Angle(arm->localRotation, Quaternion(1, 0, 0, 0)), 0.01f);
  EXPECT_EQ(arm->localPosition, Vector3(0.3f, 0.5f, 0));
  EXPECT_EQ(hero->transform().Find("Body")->localPosition, Vector3(0, 5, 0))
      << "the axes a track leaves out keep their rest values";
}

TEST_F(AnimatorTest, OnlyEnabledAnimatorsOnActiveObjectsRun) {
  Build(R"({"states": [{"name": "A", "loop": true}]})");
  Step();
  animator->SetEnabled(false);
  Step(2);
  // Two frames passed while the animator was disabled, and its time stood still.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
  animator->SetEnabled(true);
  hero->SetActive(false);
  Step();
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.25);
  hero->SetActive(true);
  Step();
  // Enabling the animator and activating its object again resumes from 0.25. Neither starts the
  // state over.
  EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.5);
  world.Destroy(hero);
  EXPECT_EQ(world.GetSystem<AnimatorSystem>()->count(), 0u) << "leaves at once";
}

}  // namespace
