// The follow chain: the leader runs forward on its own, the second entry is held 0.8 ahead of it
// and in line, and every later entry is pushed to at least 0.8 ahead of the one behind it while
// it slides sideways into line.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

constexpr float kDt = 1.0f / 60;

class CrowdFollowChainTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
    column = ColumnOf(6);
    // Entries out of place: too close, off to the side, far ahead.
    const fl::Vector3 at[] = {{0, 0.5f, 0}, {1.5f, 0.5f, 0.3f}, {-1.5f, 0.5f, 0.9f},
                              {1, 0.5f, 6}, {0.5f, 0.5f, 6.2f}, {-1, 0.5f, 9}};
    for (size_t k = 0; k < column.size(); ++k)
      column[k]->transform().SetPosition(at[k]);
  }
  fl::Vector3 At(size_t k) const { return column[k]->transform().position(); }

  std::vector<fl::GameObject*> column;
};

TEST_F(CrowdFollowChainTest, OneFrameOfTheChain) {
  Frames(1);
  const float leaderZ = 5 * kDt;
  EXPECT_NEAR(At(0).z, leaderZ, 1e-5) << "forward at the start speed of 5";
  EXPECT_NEAR(At(0).x, 0, 1e-6);
  // Entry 1: rigidly 0.8 ahead of the leader and in line with it.
  EXPECT_NEAR(At(1).x, 0, 1e-6);
  EXPECT_NEAR(At(1).z, leaderZ + 0.8f, 1e-5);
  // Later entries: z = max(previous z + 0.8, own z); x moves 0.4 (24 x dt) of the way.
  struct Expect {
    float x, z;
  };
  const float x2 = -1.5f + (0 + 1.5f) * 0.4f;
  const float x3 = 1 + (x2 - 1) * 0.4f;
  const float x4 = 0.5f + (x3 - 0.5f) * 0.4f;
  const float x5 = -1 + (x4 + 1) * 0.4f;
  const Expect expected[] = {{x2, leaderZ + 1.6f}, {x3, 6}, {x4, 6.8f}, {x5, 9}};
  for (size_t k = 2; k < 6; ++k) {
    EXPECT_NEAR(At(k).x, expected[k - 2].x, 1e-4) << "entry " << k;
    EXPECT_NEAR(At(k).z, expected[k - 2].z, 1e-4) << "entry " << k;
    EXPECT_FLOAT_EQ(At(k).y, 0.5f) << "entry " << k;
  }
}

TEST_F(CrowdFollowChainTest, EntriesStayAtLeastSpacingApartAndFallIntoLine) {
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    for (size_t k = 1; k < column.size(); ++k)
      ASSERT_GE(At(k).z - At(k - 1).z, 0.8f - 1e-4) << "entry " << k << ", frame " << f;
  }
  for (size_t k = 0; k < column.size(); ++k)
    EXPECT_NEAR(At(k).x, 0, 1e-3) << "entry " << k;
  // By now the leader has caught up with every entry: the column is packed at 0.8.
  for (size_t k = 1; k < column.size(); ++k)
    EXPECT_NEAR(At(k).z - At(k - 1).z, 0.8f, 1e-3) << "entry " << k;
}

TEST_F(CrowdFollowChainTest, ARemovedEntryIsDroppedAndTheOneMovingIntoItsPlaceWaitsAFrame) {
  fl::Destroy(column[3]);
  Frames(1);  // removed at the end of this frame
  const fl::Vector3 movedUp = At(4);
  const fl::Vector3 last = At(5);
  Frames(1);
  ASSERT_EQ(crowd->soldiers.size(), 5u);
  EXPECT_EQ(crowd->soldiers[3].get(), column[4]);
  EXPECT_FLOAT_EQ(At(4).x, movedUp.x) << "it waits this frame";
  EXPECT_FLOAT_EQ(At(4).z, movedUp.z);
  EXPECT_NEAR(At(5).x, last.x + (movedUp.x - last.x) * 0.4f, 1e-4) << "the next one still follows";
  Frames(1);
  EXPECT_NE(At(4).x, movedUp.x) << "and follows again from the next frame";
}

}  // namespace
}  // namespace columntest
