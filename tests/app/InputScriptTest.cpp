#include <gtest/gtest.h>

#include <string>

#include "app/InputScript.h"
#include "engine/content/ContentError.h"
#include "tests/CaseName.h"

namespace {

struct BadTrack {
  const char* what;
  const char* text;
  const char* pointer;
  const char* expected;  // a piece of the "expected" text
};

class BadTracks : public ::testing::TestWithParam<BadTrack> {};

TEST_P(BadTracks, AreErrorsNamingTheEvent) {
  const BadTrack c = GetParam();
  try {
    InputScript::Parse(c.text, "track.json");
    ADD_FAILURE() << c.what << ": the track loaded";
  } catch (const fl::ContentError& e) {
    EXPECT_EQ(e.file(), "track.json") << c.what;
    EXPECT_EQ(e.pointer(), c.pointer) << c.what;
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTracks,
    ::testing::Values(
        // 4294967306 used to fire at frame 10, and 2^64 - 1 at frame 1.
        BadTrack{"a frame past 32 bits", R"({"events": [{"frame": 4294967306, "release": true}]})",
                 "/events/0/frame", "a frame number from 1 to 2147483647"},
        BadTrack{"a frame at the largest 64-bit number",
                 R"({"events": [{"frame": 1, "release": true},
                                {"frame": 18446744073709551615, "release": true}]})",
                 "/events/1/frame", "a frame number from 1 to 2147483647"},
        BadTrack{"frame 0", R"({"events": [{"frame": 0, "click": "StartButton"}]})",
                 "/events/0/frame", "a frame number from 1"},
        BadTrack{"a negative frame", R"({"events": [{"frame": -3, "click": "StartButton"}]})",
                 "/events/0/frame", "a frame number from 1"},
        BadTrack{"a frame that is no integer", R"({"events": [{"frame": 2.5, "release": true}]})",
                 "/events/0/frame", "a frame number"},
        BadTrack{"a position past the range of a float",
                 R"({"events": [{"frame": 3, "press": [1e39, 4]}]})", "/events/0/press",
                 "a screen position"},
        BadTrack{"a syntax error", R"({"events": [{"frame": 3, "press": [1, ]}]})",
                 "/events/0/press/1", "well-formed JSON"}),
    frostline::testing::ByWhat());

TEST(InputScript, FramesAtTheEndsOfTheirRangeLoad) {
  InputScript script = InputScript::Parse(
      R"({"events": [{"frame": 2147483647, "release": true}, {"frame": 1, "move": [2, 3]}]})",
      "track.json");
  EXPECT_FALSE(script.Finished(2147483646)) << "the last event is at the largest frame";
  InputScript first = InputScript::Parse(R"({"events": [{"frame": 1, "release": true}]})", "t");
  EXPECT_FALSE(first.Finished(1));
  EXPECT_TRUE(first.Finished(2));
}

}  // namespace
