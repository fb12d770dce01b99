// During the final battle taps drive the game speed: the tempo is a smoothed count of frames
// between taps (30 to 60), and the time scale eases towards 60 / tempo.
#include <cmath>
#include <numeric>
#include <set>

#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

// The fixture puts one fighter in `battleSoldiers`, and a non-empty list is what makes taps count;
// the test that empties it again sees the tempo and the speed stay put.
class CrowdTapTempoTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
    crowd->battleSoldiers.push_back(world->CreateObject("Fighter"));
  }
  // A tap (a press beginning) on each of the given frames, counted from the next frame as 1.
  void TapOn(std::set<int> frames) {
    // Restarting the count makes the frame numbers relative to this call, whatever ran before it.
    inputFrame = 0;
    // The set is captured by value because the callback runs during later `Frames` calls, after
    // the parameter is gone.
    onInput = [frames](int frame) {
      if (!frames.count(frame)) return;
      // The pointer is still down from the previous tap, so it has to be released first for the
      // press to count as a new one.
      fl::Input::Release();
      fl::Input::Press({540, 800});
    };
  }
};

TEST_F(CrowdTapTempoTest, TapsEveryTwentyFramesHoldTheTempoAtThirtyAndDoubleTheSpeed) {
  std::set<int> taps;
  for (int f = 20; f <= 200; f += 20)
    taps.insert(f);
  TapOn(taps);

  Frames(19);
  EXPECT_EQ(crowd->tapTempo(), 60);
  EXPECT_FLOAT_EQ(fl::Time::timeScale, 1);
  Frames(1);
  EXPECT_EQ(crowd->tapTempo(), 30) << "the first tap after 20 frames already sets 30";
  EXPECT_FLOAT_EQ(fl::Time::timeScale, 1.5f) << "halfway from 1 towards 60 / 30";
  for (int f = 21; f <= 200; ++f) {
    Frames(1);
    ASSERT_EQ(crowd->tapTempo(), 30) << "frame " << f;
  }
  // The distance to 2 halves each frame, from 0.5 at frame 20, so it is far below the tolerance by
  // frame 200.
  EXPECT_NEAR(fl::Time::timeScale, 2, 1e-4);
}

TEST_F(CrowdTapTempoTest, WithoutTapsTheTempoFollowsTheCountUpToSixtyAndTheSpeedReturnsToNormal) {
  TapOn({20, 40});
  Frames(40);
  ASSERT_EQ(crowd->tapTempo(), 30);
  // Three stretches are covered: up to 30 frames the tempo holds at 30, from 31 to 60 it equals
  // the count, and from 61 to 70 it is capped at 60.
  for (int since = 1; since <= 70; ++since) {
    Frames(1);
    ASSERT_EQ(crowd->tapTempo(), std::min(std::max(30, since), 60)) << since << " frames after";
  }
  Frames(40);
  EXPECT_EQ(crowd->tapTempo(), 60);
  EXPECT_NEAR(fl::Time::timeScale, 1, 1e-4);
}

TEST_F(CrowdTapTempoTest, TapsOutsideTheBattleLeaveTheSpeedAlone) {
  crowd->battleSoldiers.clear();
  TapOn({20, 40, 60, 80});
  Frames(90);
  EXPECT_EQ(crowd->tapTempo(), 60);
  EXPECT_FLOAT_EQ(fl::Time::timeScale, 1);
}

struct TempoCase {
  const char* name;
  std::vector<int> gaps;  // frames from the battle's start to the first tap, then between taps
  int tempo;              // right after the last tap
};
void PrintTo(const TempoCase& c, std::ostream* os) {
  *os << c.name;
}

class CrowdTapTempoTableTest : public CrowdTapTempoTest,
                               public ::testing::WithParamInterface<TempoCase> {};

TEST_P(CrowdTapTempoTableTest, TempoAfterTheLastTap) {
  const TempoCase& c = GetParam();
  std::set<int> taps;
  // Gaps are summed into absolute frames: {20, 50, 40} taps on frames 20, 70 and 110, and the run
  // stops right on the last one.
  int frame = 0;
  for (int gap : c.gaps)
    taps.insert(frame += gap);
  TapOn(taps);
  Frames(frame);
  EXPECT_EQ(crowd->tapTempo(), c.tempo);
  const float scale = fl::Time::timeScale;
  Frames(1);
  EXPECT_FLOAT_EQ(fl::Time::timeScale,
                  fl::math::Lerp(scale, 60.0f / float(crowd->tapTempo()), 0.5f))
      << "the time scale goes halfway towards 60 / tempo every frame";
}

// A gap of 30 or less sets 30 at once, while a longer one moves the tempo a quarter of the way.
// The tempo has also risen with the count before the tap, so {20, 50} is already at 50 when the
// second tap lands, and a third gap of 40 gives 50 + (40 - 50) / 4 = 47.5, rounded to the even 48.
INSTANTIATE_TEST_SUITE_P(
    Crowd, CrowdTapTempoTableTest,
    ::testing::Values(
        TempoCase{"QuickTapGivesThirty", {20}, 30},
        TempoCase{"ThirtyFramesIsStillThirty", {20, 30}, 30},
        TempoCase{"ThirtyOneFramesFromSixtyIsSmoothed", {31}, 53},  // 60 + (31 - 60) / 4 = 52.75
        TempoCase{"SixtyFramesGivesSixty", {20, 60}, 60},
        TempoCase{"FiftyFramesFromThirtyGivesFifty", {20, 50}, 50},
        TempoCase{"FortyFramesFromFiftyGivesFortyEight", {20, 50, 40}, 48},  // 47.5
        TempoCase{"HalfRoundsToEven", {20, 50, 36}, 46},                     // 46.5
        TempoCase{"FortyFiveFramesFromThirtyGivesFortyFive", {20, 45}, 45}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace columntest
