#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/WindowInput.h"
#include "engine/ui/PointerRouter.h"
#include "tests/engine/ui/UiFixture.h"

FL_DEFINE_TYPE(fl::testing::PressCounter)

using namespace fl;
using fl::testing::UiFixture;

namespace {

// A window of 540 x 960 units drawn at twice that many pixels (a HiDPI screen), so the game's
// screen is 1080 x 1920 pixels: reference pixels are screen pixels. The window only feeds the
// pointer; the world's router gives presses to the interface when the world steps.
class WindowInputTest : public ::testing::Test, protected UiFixture {
 protected:
  WindowInputTest() : router(world.AddSystem<PointerRouter>()) {
    Input::Reset();
    Screen::width = 1080;
    Screen::height = 1920;
    input.SetSizes(540, 960, 1080, 1920);
    // A button across the bottom fifth of the screen.
    button = MakeButton(Element("Button", nullptr, {.5f, 0}, {1080, 384}, {0, 192}));
  }

  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
  }

  WindowInput input;
  PointerRouter& router;
  Button* button;
};

TEST_F(WindowInputTest, AMouseDragAboveTheButtonsSteersInBottomLeftPixels) {
  Input::BeginFrame();
  EXPECT_TRUE(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240)));  // a quarter down the window
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(540, 1440, 0));
  EXPECT_EQ(counter->presses, 0);

  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEMOTION, 370, 250));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(740, 1420, 0));

  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 380, 250));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(760, 1420, 0));
}

TEST_F(WindowInputTest, APressOnAButtonPressesItAndStillReachesTheGame) {
  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 900));  // near the bottom of the window
  EXPECT_EQ(counter->presses, 0) << "the window itself presses nothing";
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(router.pressesTaken(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(540, 120, 0));
  // Moving and releasing over it does not press it again.
  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEMOTION, 280, 900));
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 280, 900));
  world.Step();
  EXPECT_EQ(counter->presses, 1);

  button->interactable = false;
  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 900));
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(router.pressesTaken(), 1);
}

TEST_F(WindowInputTest, APressThatMovesOffTheButtonWithinTheFrameStillPressesIt) {
  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 900));
  input.Handle(Mouse(SDL_MOUSEMOTION, 270, 100));  // well above the button by the frame's end
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(Input::mousePosition(), Vector3(540, 1720, 0));
}

TEST_F(WindowInputTest, TouchesFollowTheFirstFingerAndIgnoreTheMouseSDLMakesUpFromThem) {
  Input::BeginFrame();
  EXPECT_TRUE(input.Handle(Finger(SDL_FINGERDOWN, 0.25f, 0.5f, 7)));
  EXPECT_EQ(Input::mousePosition(), Vector3(270, 960, 0));
  EXPECT_FALSE(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(input.Handle(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8)));  // a second finger
  EXPECT_FALSE(input.Handle(Finger(SDL_FINGERMOTION, 0.9f, 0.9f, 8)));
  EXPECT_EQ(Input::mousePosition(), Vector3(270, 960, 0));

  Input::BeginFrame();
  input.Handle(Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7));
  EXPECT_EQ(Input::mousePosition(), Vector3(540, 960, 0));
  EXPECT_FALSE(input.Handle(Finger(SDL_FINGERUP, 0.9f, 0.9f, 8)));
  EXPECT_TRUE(Input::GetMouseButton(0));
  input.Handle(Finger(SDL_FINGERUP, 0.5f, 0.5f, 7));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A tap on the button with a finger presses it.
  Input::BeginFrame();
  input.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.95f, 9));
  world.Step();
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(WindowInputTest, APressAndReleaseInOneFrameStillCountsAsATap) {
  Input::BeginFrame();
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
