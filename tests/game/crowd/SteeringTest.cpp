// The finger steers the leader sideways: a drag across the screen width moves the target by 9
// units, the target stays within ±2, the frame a press begins moves nothing, and once the
// ending has begun the finger is ignored and the column drifts to the middle.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

constexpr float kDt = 1.0f / 60;

class CrowdSteeringTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
  }
  // Runs one frame with the pointer doing `act` first.
  void Frame(const std::function<void()>& act) {
    onInput = [act](int) { act(); };
    Frames(1);
    onInput = nullptr;
  }
  float LeaderX() const { return leader->transform().position().x; }
};

TEST_F(CrowdSteeringTest, ThePressFrameMovesNothingAndTheDragThenSteers) {
  Frame([] { fl::Input::Press({900, 500}); });
  EXPECT_FLOAT_EQ(crowd->sideTarget(), 0) << "the press itself is no drag";
  EXPECT_FLOAT_EQ(LeaderX(), 0);

  Frame([] { fl::Input::Move({1020, 500}); });  // 120 px of 1080 = 1 unit
  EXPECT_NEAR(crowd->sideTarget(), 1, 1e-5);
  EXPECT_NEAR(LeaderX(), 1 * kDt * 5, 1e-5) << "the leader eases towards the target";

  Frame([] {});  // held still
  EXPECT_NEAR(crowd->sideTarget(), 1, 1e-5);

  // Released, then pressed somewhere else: again no jump on the press frame.
  Frame([] { fl::Input::Release(); });
  Frame([] { fl::Input::Press({100, 500}); });
  EXPECT_NEAR(crowd->sideTarget(), 1, 1e-5);
}

TEST_F(CrowdSteeringTest, TheTargetStaysWithinTwoUnitsHoweverFarTheFingerGoes) {
  struct Drag {
    float toX;
    float target;
  };
  const Drag drags[] = {
      {540 + 3000, 2},  // far past the right edge
      {540 + 3100, 2},  // further still: nothing more
      {540 + 2980, 1},  // back 120 px: one unit off the clamped value
      {-100000, -2},    // far past the left edge
      {-100000 + 60, -1.5f},
  };
  Frame([] { fl::Input::Press({540, 500}); });
  for (const Drag& d : drags) {
    Frame([&] { fl::Input::Move({d.toX, 500}); });
    EXPECT_NEAR(crowd->sideTarget(), d.target, 1e-4) << "pointer at x = " << d.toX;
  }
  Frames(120);
  EXPECT_NEAR(LeaderX(), -1.5f, 1e-3);
}

TEST_F(CrowdSteeringTest, AfterTheEndingBeginsTheFingerIsIgnoredAndTheColumnCentres) {
  Frame([] { fl::Input::Press({540, 500}); });
  Frame([] { fl::Input::Move({540 + 180, 500}); });
  ASSERT_NEAR(crowd->sideTarget(), 1.5f, 1e-5);

  crowd->startedEnding = true;
  Frame([] { fl::Input::Move({0, 500}); });
  EXPECT_NEAR(crowd->sideTarget(), 1.5f * (1 - 4 * kDt), 1e-5);
  Frames(240);
  EXPECT_NEAR(crowd->sideTarget(), 0, 1e-3);
  EXPECT_NEAR(LeaderX(), 0, 1e-2);
}

}  // namespace
}  // namespace columntest
