// The game's interface on phones of every shape and on a desktop window, laid out from the real
// scene: the controls on the screen together (the top row, the switches, the start layer) never
// overlap one another and never leave the screen, nor its safe part where a phone reports one.
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/SafeArea.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

// Each control by its path under the canvas: the names repeat inside the cards.
constexpr const char* kControls[] = {"GameplayGUI/RestartButton",
                                     "Price/PriceBack",
                                     "GameplayGUI/LevelBack",
                                     "GameplayGUI/LevelProgress",
                                     "MoneyGUI/MoneyBack",
                                     "GameplayGUI/SoundButton",
                                     "GameplayGUI/VibrButton",
                                     "StartButton/ShopButton",
                                     "StartButton/UpgradesCanvas/StartLabel",
                                     "StartButton/DragHint",
                                     "StartButton/UpgradesCanvas/UpgradeNotice",
                                     "StartButton/UpgradesCanvas/UpgradeSword",
                                     "StartButton/UpgradesCanvas/UpgradeShield",
                                     "StartButton/UpgradesCanvas/UpgradeHelmet",
                                     "StartButton/UpgradesCanvas/UpgradeUnits"};

class HudLayoutTest : public SceneFixture,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void TearDown() override {
    fl::SafeArea::insets = {};
    SceneFixture::TearDown();
  }
  const fl::GameObject* At(std::string_view path) const {
    const fl::Transform* t = &Object("Canvas")->transform();
    size_t from = 0;
    while (t && from <= path.size()) {
      const size_t to = std::min(path.find('/', from), path.size());
      const std::string_view name = path.substr(from, to - from);
      const fl::Transform* next = nullptr;
      for (const fl::Transform* c : t->children())
        if (c->gameObject().name == name) next = c;
      t = next;
      from = to + 1;
    }
    return t ? &t->gameObject() : nullptr;
  }
  static bool Overlap(const fl::Rect& a, const fl::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }
  static bool Inside(const fl::Rect& r, const fl::Rect& area) {
    const float e = 0.01f;
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.width <= area.x + area.width + e &&
           r.y + r.height <= area.y + area.height + e;
  }
  void ExpectClear(const fl::Rect& area) {
    const auto [w, h] = GetParam();
    fl::CanvasLayout layout;
    layout.Build(*world, float(w), float(h));
    std::vector<std::pair<const char*, fl::Rect>> rects;
    for (const char* path : kControls) {
      const fl::GameObject* o = At(path);
      const fl::UiElement* e = o ? layout.Find(*o) : nullptr;
      ASSERT_NE(e, nullptr) << path << " is not laid out";
      EXPECT_TRUE(Inside(e->rect, area))
          << path << " leaves the screen at " << w << "x" << h << ": " << e->rect.x << ","
          << e->rect.y << " " << e->rect.width << "x" << e->rect.height;
      for (const auto& [other, r] : rects)
        EXPECT_FALSE(Overlap(e->rect, r)) << path << " meets " << other << " at " << w << "x" << h;
      rects.emplace_back(path, e->rect);
    }
  }
};

TEST_P(HudLayoutTest, NoTwoControlsOverlapAndNoneLeavesTheScreen) {
  BootReady();  // the start layer, the money and the running interface all show now
  const auto [w, h] = GetParam();
  ExpectClear({0, 0, float(w), float(h)});
}

TEST_P(HudLayoutTest, WithANotchAndAHomeBarEveryControlStaysInTheSafePart) {
  BootReady();
  const auto [w, h] = GetParam();
  fl::SafeArea::insets = {0, 0.04f * float(h), 0, 0.05f * float(h)};
  ExpectClear({0, 0.04f * float(h), float(w), 0.91f * float(h)});
}

// 9:16, 9:19.5 (a phone's browser and a tall window), 9:21 and a desktop window.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{390, 844},
                                           std::pair{780, 1688}, std::pair{1080, 2520},
                                           std::pair{1280, 720}));

}  // namespace
}  // namespace flowtest
