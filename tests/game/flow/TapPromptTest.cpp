// The battle's tap prompt in the real scene: its words are outlined so they read on the mint
// track (a contrast of at least 4.5 to 1 between the letters and their outline), and the prompt
// goes once the battle is decided.
#include <cmath>

#include "engine/ui/Text.h"
#include "game/combat/Ending.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const fl::Color& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(const fl::Color& a, const fl::Color& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

class TapPromptTest : public SceneFixture {};

TEST_F(TapPromptTest, TheWordsAreOutlinedInAColourThatStandsOutFromThem) {
  BootReady();
  const fl::Text* label = ComponentOf<fl::Text>("TapLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "TAP TAP!");
  EXPECT_GE(label->outlineWidth, 4);
  EXPECT_EQ(label->outlineColor.a, 1);
  EXPECT_GE(Contrast(label->color, label->outlineColor), 4.5);
  // The track it is read over: the outline stands out from it as well.
  EXPECT_GE(Contrast(label->outlineColor, fl::Color{0.78f, 1, 0.94f, 1}), 4.5);
}

TEST_F(TapPromptTest, ThePromptGoesOnceTheBattleIsDecided) {
  BootReady();
  fl::GameObject* words = Object("TapLabel");
  fl::GameObject* hands = Object("TapHands");
  // No battle yet: the prompt is left to the scene controller.
  Frames(2);
  EXPECT_TRUE(words->activeSelf());
  EXPECT_TRUE(hands->activeSelf());
  // A battle with nobody left to fight on either side is decided.
  Ending::isActive = true;
  Frames(1);
  EXPECT_FALSE(words->activeSelf());
  EXPECT_FALSE(hands->activeSelf());
}

}  // namespace
}  // namespace flowtest
