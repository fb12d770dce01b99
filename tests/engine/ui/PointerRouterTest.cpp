#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/PointerRouter.h"
#include "tests/engine/ui/UiFixture.h"

using namespace fl;
using fl::testing::UiFixture;

namespace {

// Records what the game sees of the pointer each frame.
class PointerWatch : public Behaviour {
  FL_TYPE(PointerWatch, Behaviour)
 public:
  int downs = 0;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++downs;
  }
  static void Reflect(TypeBuilder<PointerWatch>&) {}
};
FL_DEFINE_TYPE(PointerWatch)

// Presses the way headless runs do: an input source in the input phase feeds fl::Input (at
// order 0 like an input track or the bot, or later like the window) and the router, added at
// boot, hands the press on.
class PointerRouterTest : public ::testing::Test, protected UiFixture {
 protected:
  PointerRouterTest() {
    Input::Reset();
    Screen::width = 1080;
    Screen::height = 1920;
    router = &world.AddSystem<PointerRouter>();
    watch = world.CreateObject("Watch")->AddComponent<PointerWatch>();
    source = world.phases().Add(Phase::Input, PhaseOrder::kScript, [this] { Feed(); });
  }
  ~PointerRouterTest() override {
    Input::Reset();
    Screen::width = 1080;
    Screen::height = 1920;
  }
  void Feed() {
    Input::BeginFrame();
    if (pressAt) Input::Press(*pressAt);
    if (release) Input::Release();
    pressAt.reset();
    release = false;
  }

  PointerRouter* router;
  PointerWatch* watch;
  PhaseHook source;
  std::optional<Vector2> pressAt;
  bool release = false;
};

TEST_F(PointerRouterTest, AHeadlessPressPressesTheControlUnderItOnceAndStillReachesTheGame) {
  // A button across the bottom fifth of the screen.
  MakeButton(Element("Button", nullptr, {.5f, 0}, {1080, 384}, {0, 192}));
  pressAt = Vector2{540, 120};
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(router->pressesTaken(), 1);
  EXPECT_EQ(watch->downs, 1) << "the game saw the press too";
  // Held on over the next frames, and dragged about: no more presses.
  world.Step();
  pressAt = Vector2{700, 150};
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  // Released and pressed again above the button: the game's alone.
  release = true;
  world.Step();
  pressAt = Vector2{540, 1000};
  world.Step();
  EXPECT_EQ(counter->presses, 1);
  EXPECT_EQ(watch->downs, 2);
}

TEST_F(PointerRouterTest, APressFedLaterInTheInputPhaseIsRoutedInTheSameFrame) {
  MakeButton(Element("Button", nullptr, {.5f, .5f}, {200, 200}));
  PhaseHook window = world.phases().Add(Phase::Input, PhaseOrder::kWindow, [] {
    Input::Press({540, 960});
  });
  world.Step();
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(PointerRouterTest, TheInterfaceIsLaidOutForTheScreenTheGameReads) {
  // A corner button, 100 reference pixels square, 80 from the top-right corner: on a 540 x 960
  // screen it sits around (500, 920).
  MakeButton(Element("Sound", nullptr, {1, 1}, {100, 100}, {-80, -80}));
  Screen::width = 540;
  Screen::height = 960;
  pressAt = Vector2{960, 1840};  // where it would be on a 1080 x 1920 screen
  world.Step();
  EXPECT_EQ(counter->presses, 0);
  release = true;
  world.Step();
  pressAt = Vector2{500, 920};
  world.Step();
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
