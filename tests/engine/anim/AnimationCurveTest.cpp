/*
 * Holds AnimationCurve to values worked out by hand, then to itself, and then to its JSON form.
 * The first table evaluates curves at single times, while the second runs one long list of times
 * through a reused cursor and compares each result with an evaluation that has no cursor. The
 * loading tests call FieldTraits directly through a small LoadContext that records the current
 * place, so a rejected curve can be checked by where it went wrong.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

// As an out tangent it makes a step, holding a key's value until the next key. The cursor test
// also uses it as a time out of range and as the direction for nextafter.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A hop: up from 0 to 1 at the middle and back down, slopes of 4 at the ends.
AnimationCurve Hop() {
  // A key reads time, value, in tangent, out tangent. The slopes that face outside the curve, such
  // as the first key's in tangent, are left at 0.
  return AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
}

// The name becomes part of the GoogleTest case name, so it has to be unique in the table and made
// of letters and digits.
struct Sample {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

class CurveEvaluateTest : public ::testing::TestWithParam<Sample> {};

TEST_P(CurveEvaluateTest, Evaluates) {
  // The tolerance covers float rounding in the polynomial. EaseQuarter, for example, is 3 * 0.25^2
  // - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f);
}

// Hermite on [0, 0.5] of the hop at s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125, so
// 0.5 * 0 + 0.125 * 0.5 * 4 + 0.5 * 1 - 0.125 * 0.5 * 0 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveEvaluateTest,
    ::testing::Values(
        Sample{"EmptyIsZero", AnimationCurve(), 0.3f, 0},
        Sample{"SingleKeyEverywhere", AnimationCurve({{2, 7, 1, 1}}), -5, 7},
        Sample{"LinearMiddle", AnimationCurve::Linear(0, 2, 4, 10), 1, 4},
        Sample{"LinearClampedBefore", AnimationCurve::Linear(0, 2, 4, 10), -1, 2},
        Sample{"LinearClampedAfter", AnimationCurve::Linear(0, 2, 4, 10), 9, 10},
        Sample{"EaseMiddle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        Sample{"EaseQuarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        Sample{"HopStart", Hop(), 0, 0}, Sample{"HopRising", Hop(), 0.25f, 0.75f},
        Sample{"HopPeakOnTheKey", Hop(), 0.5f, 1},
        Sample{"HopFallingMirrorsRising", Hop(), 0.75f, 0.75f}, Sample{"HopLands", Hop(), 1, 0},
        Sample{"StepHoldsUntilTheNextKey", AnimationCurve({{0, 1, 0, kInf}, {1, 3, 0, 0}}), 0.99f,
               1},
        Sample{"StepReachesTheNextKey", AnimationCurve({{0, 1, 0, kInf}, {1, 3, 0, 0}}), 1, 3},
        Sample{"KeysGivenOutOfOrder", AnimationCurve({{1, 10, 10, 0}, {0, 0, 0, 10}}), 0.5f, 5},
        Sample{"NaNTimeGivesTheFirstKey", AnimationCurve::Linear(0, 2, 1, 3), std::nanf(""), 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A cursor kept from sample to sample gives the fresh search's value bit for bit, whichever way
// the times go: on a little, across keys, back, round a loop, onto keys exactly, out of range.
struct CursorCase {
  const char* name;
  AnimationCurve curve;
};

class CurveCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CurveCursorTest, GivesTheFreshSearchesValueWhereverTheTimesGo) {
  const AnimationCurve& curve = GetParam().curve;
  std::vector<float> times;
  // The last frame of a pass is at 35/60 s and the next sample is 0 again, so the cursor has to
  // come back from the last segment to the first.
  for (int pass = 0; pass < 3; ++pass)  // a loop of 0.6 s at 60 frames a second, three times
    for (int frame = 0; frame < 36; ++frame)
      times.push_back(float(frame) / 60);
  for (float t = 0.6f; t > -0.1f; t -= 0.07f)  // backwards
    times.push_back(t);
  for (const Keyframe& k : curve.keys())  // onto every key, and just either side
    times.insert(times.end(),
                 {k.time, std::nextafter(k.time, -kInf), k.time, std::nextafter(k.time, kInf)});
  // Long jumps in both directions, then the infinities and NaN. The closing 0.3 shows that a
  // cursor still finds its segment after a time that has no place on the curve.
  times.insert(times.end(), {0.45f, 0.05f, 0.55f, 0.15f, -kInf, kInf, std::nanf(""), 0.3f});

  // 1000000 lies beyond the keys of every curve in the table, so a cursor's index must be checked
  // before it is used, also on the curve with no keys.
  for (const uint32_t start : {0u, 3u, 1000000u}) {  // a fresh cursor, and stale ones
    // One cursor serves the whole list, so each sample starts from wherever the sample before left
    // it. Making it inside the loop would test nothing but fresh cursors.
    CurveCursor cursor{start};
    for (size_t i = 0; i < times.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "sample " << i << " at " << times[i]);
      const float kept = curve.Evaluate(times[i], cursor);
      const float fresh = curve.Evaluate(times[i]);
      // Comparing bits is stricter than comparing floats: it tells -0 from 0, and it would let two
      // equal NaN patterns match.
      EXPECT_EQ(std::bit_cast<uint32_t>(kept), std::bit_cast<uint32_t>(fresh));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveCursorTest,
    ::testing::Values(
        CursorCase{"NoKeys", AnimationCurve()}, CursorCase{"OneKey", AnimationCurve({{0, 14}})},
        CursorCase{"Hop", AnimationCurve({{0, 0, 0, 4}, {0.3f, 1, 0, 0}, {0.6f, 0, -4, 0}})},
        CursorCase{"FiveKeysOfAStride",
                   AnimationCurve({{0, 15}, {0.15f, 25}, {0.3f, 30}, {0.45f, 100}, {0.6f, 15}})},
        // At the shared time the later key starts the next segment.
        CursorCase{"TwoKeysAtOneTime",
                   AnimationCurve({{0, 0}, {0.3f, 1, 2, 2}, {0.3f, 5, -1, -1}, {0.6f, 0}})},
        // A step tells the segments on either side of a key apart by value, not only by bits.
        CursorCase{"Steps", AnimationCurve({{0, 1, 0, kInf},
                                            {0.15f, 2, 0, kInf},
                                            {0.3f, 3, 0, kInf},
                                            {0.6f, 4, 0, 0}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
  // AddKey returns the index where the key landed: time 1 goes between the keys at 0 and 2, and
  // time 3 below goes to the end as index 3.
  EXPECT_EQ(c.AddKey({1, 5, 0, 0}), 1);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
  EXPECT_EQ(c.AddKey({3, 0, 0, 0}), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(10), 0);
}

// The least a curve needs to load: the path of keys and indices being read, and a Fail that throws
// with that path in front.
class Context final : public LoadContext {
 public:
  // LoadContext declares this as not returning, so it must throw. A failure at the root has an
  // empty path, and its message then starts with the colon.
  [[noreturn]] void Fail(const std::string& expected) override {
    std::string where;
    for (const auto& p : path)
      where += "/" + p;
    throw std::runtime_error(where + ": " + expected);
  }
  void Push(std::string_view key) override { path.emplace_back(key); }
  void Push(size_t index) override { path.push_back(std::to_string(index)); }
  void Pop() override { path.pop_back(); }
  void Resolve(const Json&, std::function<bool(fl::Object*)>, std::string) override {}
  std::vector<std::string> path;
};

AnimationCurve Load(const char* json) {
  Context ctx;
  AnimationCurve c;
  FieldTraits<AnimationCurve>::Load(c, Json::parse(json), ctx);
  return c;
}

TEST(AnimationCurveTest, LoadsEveryKeyNotationAndDumpsBack) {
  // One key in each notation: time and value, all four numbers, and an object. The outTangent left
  // out of the object loads as 0, as the comparison with the third key shows.
  const AnimationCurve c = Load(R"([[0, 0], [0.5, 1, 0, 0], {"time": 1, "value": 0,
                                     "inTangent": -4}])");
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys()[2], (Keyframe{1, 0, -4, 0}));
  EXPECT_EQ(Load(R"({"keys": [[0, 0], [0.5, 1, 0, 0], [1, 0, -4, 0]]})"), c);
  const Json dumped = Dumped(c);
  EXPECT_EQ(Load(dumped.dump().c_str()), c) << "a dump loads back as the same curve";
}

struct BadCurve {
  const char* json;
  const char* where;
};

class CurveLoadErrorTest : public ::testing::TestWithParam<BadCurve> {};

TEST_P(CurveLoadErrorTest, NamesThePlace) {
  try {
    Load(GetParam().json);
    FAIL() << "accepted " << GetParam().json;
  } catch (const std::runtime_error& e) {
    // Keeps what stands before the first colon, which is the path Fail wrote. None of the expected
    // paths contains a colon itself.
    EXPECT_EQ(std::string(e.what()).substr(0, std::string(e.what()).find(':')), GetParam().where);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, CurveLoadErrorTest,
                         ::testing::Values(BadCurve{R"(3)", ""}, BadCurve{R"([[0, 1], [1]])", "/1"},
                                           BadCurve{R"([[1, 0], [0, 1]])", "/1"},
                                           BadCurve{R"([{"time": 0}])", "/0"},
                                           BadCurve{R"([{"time": 0, "value": 1, "w": 2}])", "/0/w"},
                                           BadCurve{R"({"keys": [["a", 1]]})", "/keys/0/0"},
                                           BadCurve{R"({"points": []})", ""}),
                         [](const ::testing::TestParamInfo<BadCurve>& info) {
                           // The index keeps the names apart where two cases fail at the same
                           // place, as "/1" does, and "Root" stands in for an empty path.
                           const std::string at = *info.param.where ? info.param.where : "Root";
                           return "Case" + std::to_string(info.index) + "At" +
                                  frostline::testing::CaseName(at);
                         });

}  // namespace
