#include <gtest/gtest.h>

#include "engine/anim/AnimatorCheck.h"
#include "engine/anim/AnimatorLibrary.h"
#include "tests/CaseName.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace fl;
using fltest::AnimatorFixture;

namespace {

struct BadAnimator {
  const char* what;
  const char* animator;  // animators/test.json
  const char* file;      // where the error is reported
  const char* pointer;
  const char* expected;  // part of what was expected
};
void PrintTo(const BadAnimator& c, std::ostream* os) {
  *os << c.what;
}

class BadAnimatorTest : public AnimatorFixture,
                        public ::testing::WithParamInterface<BadAnimator> {};

TEST_P(BadAnimatorTest, IsAContentErrorNamingFileAndPointer) {
  const BadAnimator& c = GetParam();
  Write("animators/clips/broken.json", R"({"length": 1, "tracks": {"Body": )");
  Write("animators/clips/fine.json", R"({"tracks": {"Body": {"scale": {"x": [[0, 1], [2, 3]]}}}})");
  try {
    Build(c.animator);
    FAIL() << "it loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), c.file);
    EXPECT_EQ(e.pointer(), c.pointer);
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimatorTest,
    ::testing::Values(
        BadAnimator{"a transition to an unknown state",
                    R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B",
                        "exitTime": 1}]})",
                    "animators/test.json", "/transitions/0/to", "the name of a state"},
        BadAnimator{"a transition from an unknown state",
                    R"({"triggers": ["T"], "states": [{"name": "A"}],
                        "transitions": [{"from": "Z", "to": "A", "trigger": "T"}]})",
                    "animators/test.json", "/transitions/0/from", "the name of a state"},
        BadAnimator{"two states of one name", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                    "animators/test.json", "/states/1/name", "not used before"},
        BadAnimator{"a trigger named twice",
                    R"({"triggers": ["T", "T"], "states": [{"name": "A"}]})", "animators/test.json",
                    "/triggers/1", "not used before"},
        BadAnimator{"a trigger the animator does not list",
                    R"({"triggers": ["T"], "states": [{"name": "A"}],
                        "transitions": [{"from": "*", "to": "A", "trigger": "Jump"}]})",
                    "animators/test.json", "/transitions/0/trigger", "listed in \"triggers\""},
        BadAnimator{"a transition from any state without a trigger",
                    R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
                    "animators/test.json", "/transitions/0", "needs one"},
        BadAnimator{"an exit time a state that does not loop never reaches",
                    R"({"states": [{"name": "A"}, {"name": "B"}],
                        "transitions": [{"from": "A", "to": "B", "exitTime": 1.5}]})",
                    "animators/test.json", "/transitions/0/exitTime", "does not loop"},
        BadAnimator{"a condition on an unknown parameter",
                    R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A",
                        "to": "B", "condition": {"parameter": "rage", "greater": 1}}]})",
                    "animators/test.json", "/transitions/0/condition/parameter",
                    "a float parameter"},
        BadAnimator{"an event outside the pass",
                    R"({"states": [{"name": "A", "events": [{"time": 1.5, "call": "Mark"}]}]})",
                    "animators/test.json", "/states/0/events/0/time", "from 0 to 1"},
        BadAnimator{"a misspelt key", R"({"states": [{"name": "A", "lenght": 2}]})",
                    "animators/test.json", "/states/0/lenght", "one of the keys"},
        BadAnimator{"a node path with an empty name",
                    R"({"states": [{"name": "A", "clip": {"tracks": {"Body//ArmR":
                        {"rotation": {"x": [[0, 0], [1, 90]]}}}}}]})",
                    "animators/test.json", "/states/0/clip/tracks/Body~1~1ArmR", "a node path"},
        BadAnimator{"a clip curve out of order",
                    R"({"states": [{"name": "A", "clip": {"tracks": {"Body":
                        {"position": [[1, [0, 0, 0]], [0.5, [0, 1, 0]]]}}}}]})",
                    "animators/test.json", "/states/0/clip/tracks/Body/position/1",
                    "increasing time"},
        BadAnimator{"a clip file that is not there",
                    R"({"states": [{"name": "A", "clip": "animators/clips/missing"}]})",
                    "animators/test.json", "/states/0/clip", "animators/clips/missing.json"},
        BadAnimator{"a clip file that is not JSON",
                    R"({"states": [{"name": "A", "clip": "animators/clips/broken"}]})",
                    "animators/clips/broken.json", "/tracks/Body", "well-formed JSON"},
        BadAnimator{"a speed past the range of a float",
                    R"({"states": [{"name": "A", "length": 1, "speed": 1e39}]})",
                    "animators/test.json", "/states/0/speed", "a number"},
        BadAnimator{"a state whose length is not positive",
                    R"({"states": [{"name": "A", "clip": "animators/clips/fine", "length": 0}]})",
                    "animators/test.json", "/states/0/length", "above 0"}),
    frostline::testing::ByWhat());

TEST_F(AnimatorFixture, AClipFileIsSharedAndGivesTheStateItsLength) {
  Write("animators/clips/grow.json", R"({"tracks": {"Body": {"scale": {"x": [[0, 1], [2, 3]]}}}})");
  Build(R"({"states": [{"name": "A", "clip": "animators/clips/grow"},
                       {"name": "B", "clip": "animators/clips/grow", "length": 4}]})");
  ASSERT_TRUE(animator->controller);
  const auto& states = animator->controller->states;
  EXPECT_EQ(states[0].clip, states[1].clip);
  EXPECT_FLOAT_EQ(states[0].length, 2);
  EXPECT_FLOAT_EQ(states[1].length, 4);
  Step(4);  // a second of A's two: halfway along the curve
  EXPECT_FLOAT_EQ(hero->transform().Find("Body")->localScale.x, 2);
}

TEST_F(AnimatorFixture, AMissingAnimatorFileIsReportedWhereItIsNamed) {
  Write("scene.json", R"({"objects": [{"name": "Hero",
    "components": [{"type": "Animator", "controller": "animators/nothing"}]}]})");
  ContentLoader loader(world, dir);
  try {
    loader.BuildScene("scene.json");
    FAIL() << "it loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scene.json");
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/controller");
    EXPECT_NE(e.expected().find("animators/nothing.json"), std::string::npos);
  }
}

struct UnfitAnimator {
  const char* what;
  const char* animator;
  const char* file;
  const char* pointer;
  const char* expected;
};
void PrintTo(const UnfitAnimator& c, std::ostream* os) {
  *os << c.what;
}

class AnimatorCheckTest : public AnimatorFixture,
                          public ::testing::WithParamInterface<UnfitAnimator> {
 protected:
  // The checker's view: everything built as assets, nothing running.
  void Check(const std::string& animator) {
    if (!std::filesystem::exists(dir / "animators/clips/wave.json"))
      Write("animators/clips/wave.json",
            R"({"tracks": {"Body/Hand": {"rotation": {"z": [[0, 0], [1, 30]]}}}})");
    Write("animators/test.json", animator);
    Write("scene.json", R"({"objects": [{"name": "Hero",
      "components": [{"type": "EventLog"}, {"type": "Animator", "controller": "animators/test"}],
      "children": [{"name": "Body", "children": [{"name": "ArmR"}]}]}]})");
    Write("materials.json", "{}");
    ContentLoader checker(world, dir);
    checker.CheckAll("scene.json");
    CheckAnimators(checker, world);
  }
};

TEST_P(AnimatorCheckTest, FindsWhatDoesNotFitTheObjectsThatPlayIt) {
  const UnfitAnimator& c = GetParam();
  try {
    Check(c.animator);
    FAIL() << "it passed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), c.file);
    EXPECT_EQ(e.pointer(), c.pointer);
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorCheckTest,
    ::testing::Values(
        UnfitAnimator{"an event no component can take",
                      R"({"states": [{"name": "A", "events": [{"time": 0.5, "call": "Shoot"}]}]})",
                      "animators/test.json", "/states/0/events/0/call",
                      "\"Hero\", which plays this animator (none has \"Shoot\")"},
        UnfitAnimator{"an event with the wrong arguments",
                      R"({"states": [{"name": "A", "events": [{"time": 0.5, "call": "Mark"}]}]})",
                      "animators/test.json", "/states/0/events/0/args", "1 argument(s) for Mark"},
        UnfitAnimator{"an event that sends the animator a trigger it does not have",
                      R"({"triggers": ["Go"], "states": [{"name": "A", "events": [
                          {"time": 0.5, "call": "SetTrigger", "args": ["Stop"]}]}]})",
                      "animators/test.json", "/states/0/events/0/args/0", "a trigger listed"},
        UnfitAnimator{"a node that is not below the object",
                      R"({"states": [{"name": "A", "clip": {"tracks": {"Body/ArmL":
                          {"rotation": {"x": [[0, 0], [1, 90]]}}}}}]})",
                      "animators/test.json", "/states/0/clip/tracks/Body~1ArmL",
                      "a node below \"Hero\""},
        UnfitAnimator{"a clip file of its own with a node that is not there",
                      R"({"states": [{"name": "A", "clip": "animators/clips/wave"}]})",
                      "animators/clips/wave.json", "/tracks/Body~1Hand", "a node below"}),
    frostline::testing::ByWhat());

TEST_F(AnimatorCheckTest, ReadsAnimatorsAndClipsNoObjectPlays) {
  Write("animators/clips/wave.json",
        R"({"length": 1, "tracks": {"Body/Hand": {"scale": [[0, [1, 1, 1]]]}}})");
  Write("animators/unused.json", R"({"states": [{"name": "A", "clip": "animators/clips/nope"}]})");
  try {
    Check(R"({"states": [{"name": "A", "events": [{"time": 0.5, "call": "StartRunning"}]}]})");
    FAIL() << "it passed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "animators/unused.json");
    EXPECT_EQ(e.pointer(), "/states/0/clip");
  }
  std::filesystem::remove(dir / "animators/unused.json");
  EXPECT_NO_THROW(
      Check(R"({"states": [{"name": "A", "events": [{"time": 0.5, "call": "StartRunning"}]}]})"))
      << "wave.json is sound as a file; no object plays it";
}

}  // namespace

namespace {

// Takes a curve from an animation event, to give event arguments keys of their own.
class Easing : public Behaviour {
  FL_TYPE(Easing, Behaviour)
 public:
  void Ease(AnimationCurve) {}
  static void Reflect(TypeBuilder<Easing>& t) { t.Operation("Ease", &Easing::Ease); }
};
FL_DEFINE_TYPE(Easing)

struct BadArguments {
  const char* what;
  const char* events;   // the events of animators/test.json's one state
  const char* message;  // the whole error
};
void PrintTo(const BadArguments& c, std::ostream* os) {
  *os << c.what;
}

class EventArgumentsTest : public AnimatorFixture,
                           public ::testing::WithParamInterface<BadArguments> {};

TEST_P(EventArgumentsTest, AreReportedAtTheirPlaceInTheAnimatorFile) {
  const BadArguments& c = GetParam();
  Write("animators/test.json",
        std::string(R"({"states": [{"name": "A", "events": )") + c.events + "}]}");
  Write("scene.json", R"({"objects": [{"name": "Hero", "components": [{"type": "EventLog"},
    {"type": "Easing"}, {"type": "Animator", "controller": "animators/test"}]}]})");
  Write("materials.json", "{}");
  ContentLoader checker(world, dir);
  checker.CheckAll("scene.json");
  try {
    CheckAnimators(checker, world);
    FAIL() << "it passed";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventArgumentsTest,
    ::testing::Values(
        BadArguments{"a number where a mark takes a string",
                     R"([{"time": 0.5, "call": "Mark", "args": [5]}])",
                     "animators/test.json: at /states/0/events/0/args/0: expected a string"},
        BadArguments{"an array inside the arguments of the later of two events",
                     R"([{"time": 0.9, "call": "Mark", "args": ["late"]},
                         {"time": 0.1, "call": "Mark", "args": [["early"]]}])",
                     "animators/test.json: at /states/0/events/1/args/0: expected a string"},
        BadArguments{"a curve key whose unknown key holds a slash and a tilde",
                     R"([{"time": 0.5, "call": "Ease",
                          "args": [[{"time": 0, "value": 1}, {"time": 1, "value": 2, "in/out~": 0}]]}])",
                     "animators/test.json: at /states/0/events/0/args/0/1/in~1out~0: expected "
                     "time, value, inTangent or outTangent"}),
    frostline::testing::ByWhat());

}  // namespace
