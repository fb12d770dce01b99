#include "engine/web/BrowserPointer.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using fl::Input;
using Kind = fl::web::BrowserPointer::Kind;

class BrowserPointerTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  // One frame's input phase: the frame's press state starts, then the page's events arrive.
  void Frame() {
    Input::BeginFrame();
    pointer.Apply();
  }
  fl::web::BrowserPointer pointer;
};

TEST_F(BrowserPointerTest, EventsWaitForTheNextFrameAndPressThere) {
  pointer.Queue(Kind::kDown, 1, {100, 200});
  EXPECT_FALSE(Input::GetMouseButton());  // nothing reaches the game between frames
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::pressPosition(), fl::Vector2(100, 200));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
}

TEST_F(BrowserPointerTest, ADragWithinOneFrameEndsWhereTheFingerIs) {
  pointer.Queue(Kind::kDown, 1, {100, 200});
  Frame();
  for (float x = 110; x <= 300; x += 10)
    ASSERT_TRUE(pointer.Queue(Kind::kMove, 1, {x, 200}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 300);
}

TEST_F(BrowserPointerTest, ATapWithinOneFrameIsStillOnePressAndRelease) {
  pointer.Queue(Kind::kDown, 1, {50, 60});
  pointer.Queue(Kind::kUp, 1, {50, 60});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
}

// Only the first finger down is followed, as in the window: a second one neither moves the
// pointer nor ends the press, and after a cancel the next finger down presses anew.
TEST_F(BrowserPointerTest, OnlyTheFirstFingerDownIsFollowed) {
  pointer.Queue(Kind::kDown, 1, {100, 100});
  pointer.Queue(Kind::kDown, 2, {500, 500});
  pointer.Queue(Kind::kMove, 2, {600, 600});
  Frame();
  EXPECT_EQ(Input::pressPosition(), fl::Vector2(100, 100));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
  pointer.Queue(Kind::kUp, 2, {600, 600});
  Frame();
  EXPECT_TRUE(Input::GetMouseButton());
  pointer.Queue(Kind::kCancel, 1, {120, 100});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp());
  pointer.Queue(Kind::kDown, 2, {400, 300});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::pressPosition(), fl::Vector2(400, 300));
}

TEST_F(BrowserPointerTest, AFullFrameDropsWhatDoesNotFit) {
  // Alternating kinds cannot be merged: the queue holds a frame's worth and refuses the rest.
  int taken = 0;
  for (int i = 0; i < 200; ++i)
    taken += pointer.Queue(i % 2 ? Kind::kUp : Kind::kDown, 1, {float(i), 0}) ? 1 : 0;
  EXPECT_EQ(taken, 64);
  Frame();
  pointer.Queue(Kind::kDown, 1, {7, 8});  // the next frame has room again
  Frame();
  EXPECT_EQ(Input::pressPosition(), fl::Vector2(7, 8));
}

}  // namespace
