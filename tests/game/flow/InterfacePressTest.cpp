// Presses on the game's own interface, made the way a finger (or an input track, or the bot)
// makes them: through fl::Input and the router the engine's boot puts in the world, on the real
// scene.
#include <functional>

#include "engine/ui/CanvasLayout.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class InterfacePressTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    BootReady();  // the cover is fading: the start layer and the switches take taps
    finger = world->phases().Add(fl::Phase::Input, 1, [this] {
      if (act) act();
      act = nullptr;
    });
  }
  // One frame, with the finger doing `a` after the frame's input has begun.
  void Frame(std::function<void()> a) {
    act = std::move(a);
    Frames(1);
  }
  fl::Vector2 CentreOf(std::string_view name) {
    fl::CanvasLayout layout;
    layout.Build(*world, float(fl::Screen::width), float(fl::Screen::height));
    const fl::GameObject* o = Object(name);
    const fl::UiElement* e = o ? layout.Find(*o) : nullptr;
    EXPECT_NE(e, nullptr) << name << " is not on the screen";
    return e ? e->rect.center() : fl::Vector2(-1);
  }

  fl::PhaseHook finger;
  std::function<void()> act;
};

TEST_F(InterfacePressTest, ATapOnTheSoundSwitchTogglesSoundAndDoesNotStartTheLevel) {
  const fl::Vector2 sound = CentreOf("SoundButton");
  Frame([&] { fl::Input::Press(sound); });
  EXPECT_EQ(SceneController::sound, 1);
  EXPECT_FALSE(SceneController::levelActive);
  Frame([] { fl::Input::Release(); });
  Frame([&] { fl::Input::Press(sound); });
  EXPECT_EQ(SceneController::sound, 0);
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_EQ(Logged("Start event"), 0);
}

TEST_F(InterfacePressTest, HoldingOnTheStartLayerAndDraggingStartsAndSteersInOneGesture) {
  Frame([] { fl::Input::Press({540, 900}); });
  EXPECT_TRUE(SceneController::levelActive);
  EXPECT_EQ(Logged("Start event"), 1);
  EXPECT_EQ(SceneController::sound, 0);
  Frame([] { fl::Input::Move({660, 900}); });  // 120 pixels of 1080: one unit to the right
  EXPECT_NEAR(crowd().sideTarget(), 1, 1e-4f);
}

}  // namespace
}  // namespace flowtest
