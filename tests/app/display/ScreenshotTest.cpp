#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "tests/app/display/Picture.h"
#include "tests/app/display/SceneLayout.h"

using namespace frostline::testing;

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kStartFrame = 45;  // the cover has faded away, the level waits for a tap
constexpr int kLastFrame = 1800;

bool Bright(Pixel p) {
  return std::min({p.r, p.g, p.b}) >= 215;
}
bool Sky(Pixel p) {
  return p.b >= 200 && p.b > p.r + 30;
}

// One headless run played by the bot, with a screenshot of the start screen and then one every
// half second; the run's log tells which of them came after the win.
class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: CTest runs each case in its own process, side by side.
    dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                    ("frostline_screenshot_test_" + std::to_string(getpid())));
    std::filesystem::remove_all(*dir);
    std::filesystem::create_directories(*dir);
    std::string command = std::string(FROSTLINE_BIN) + " run --bot greedy --frames " +
                          std::to_string(kLastFrame) + " --screen " + std::to_string(kW) + "x" +
                          std::to_string(kH) + " --data-dir " + (*dir / "data").string() +
                          " --screenshot " + (*dir / "start.png").string() + " --at " +
                          std::to_string(kStartFrame);
    for (int f = 600; f <= kLastFrame; f += 30)
      command += " --screenshot " + (*dir / ("shot" + std::to_string(f) + ".png")).string() +
                 " --at " + std::to_string(f);
    status = std::system((command + " > " + (*dir / "out.txt").string() + " 2>&1").c_str());
    scene = new nlohmann::json(ReadJson(std::string(FROSTLINE_CONTENT_DIR) + "/scene.json"));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete scene;
  }
  void SetUp() override { ASSERT_EQ(status, 0) << Log(); }

  static std::string Log() {
    std::ifstream in(*dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static fl::Rect RectOf(const std::string& path) { return ElementRect(*scene, path, kW, kH); }

  static inline std::filesystem::path* dir = nullptr;
  static inline nlohmann::json* scene = nullptr;
  static inline int status = -1;
};

TEST_F(ScreenshotTest, TheStartScreenShowsSkyTrackLevelNumberAndPrice) {
  const Picture start(*dir / "start.png");
  ASSERT_EQ(start.width(), kW);
  ASSERT_EQ(start.height(), kH);

  // The sky beside the far half of the track, below the corner buttons on both sides.
  const fl::Rect left{0, kH * 0.70f, kW * 0.08f, kH * 0.04f};
  const fl::Rect right{kW * 0.92f, kH * 0.70f, kW * 0.08f, kH * 0.04f};
  const int corner = int(left.width) * int(left.height);
  EXPECT_GT(start.Count(left, Sky), corner * 9 / 10);
  EXPECT_GT(start.Count(right, Sky), corner * 9 / 10);

  // The track in the middle of the screen, in its material's colour as the sun lights it.
  const auto materials = ReadJson(std::string(FROSTLINE_CONTENT_DIR) + "/materials.json");
  const fl::Color track = HexColor(materials["Track"]["color"].get<std::string>());
  const fl::Rect middle{kW / 2.0f - 20, kH * 0.55f - 20, 40, 40};
  EXPECT_GT(start.Count(middle, LooksLike(track)), 40 * 40 * 3 / 4);

  // The level number and the price label: light text on their dark pills, which no light
  // background shows through.
  const fl::Rect level = RectOf("Canvas/GameplayGUI/LevelText");
  EXPECT_GT(start.Count(level, Bright), 40) << "the level number";
  const fl::Rect caption = RectOf("Canvas/GameplayGUI/LevelCaption");
  EXPECT_GT(start.Count(caption, Bright), 150) << "LEVEL";
  const fl::Rect price = RectOf("Canvas/Price/PriceText");
  EXPECT_GT(start.Count(price, [](Pixel p) { return p.g >= 215; }), 60) << "the price";
  const fl::Rect beside{price.x + price.width + 4, price.y, 30, price.height};
  EXPECT_EQ(start.Count(beside, [](Pixel p) { return p.g >= 215 && p.b < 215; }), 0);
}

TEST_F(ScreenshotTest, TheTrackIsCentredBeforeAnyoneSteers) {
  const Picture start(*dir / "start.png");
  const auto materials = ReadJson(std::string(FROSTLINE_CONTENT_DIR) + "/materials.json");
  const fl::Color track = HexColor(materials["Track"]["color"].get<std::string>());
  const float centre = start.MeanX(int(kH * 0.65f), LooksLike(track));
  EXPECT_NEAR(centre, kW / 2.0f, kW * 0.03f);
}

TEST_F(ScreenshotTest, AWinShowsTheVictoryScreen) {
  const std::string log = Log();
  const size_t win = log.find("Victory event");
  if (win == std::string::npos) {
    if (log.find("Loss event") != std::string::npos)
      GTEST_SKIP() << "the bot lost level 1, so there is no victory screen to look at";
    FAIL() << "level 1 did not end within " << kLastFrame << " frames";
  }
  // The screenshots written after the win, in order.
  std::vector<std::string> after;
  const std::regex shot("screenshot (\\S+) \\(frame");
  const std::string tail = log.substr(win);
  for (auto it = std::sregex_iterator(tail.begin(), tail.end(), shot); it != std::sregex_iterator();
       ++it)
    after.push_back((*it)[1]);
  ASSERT_FALSE(after.empty()) << "no screenshot after the win";

  const fl::Rect title = RectOf("Canvas/VictoryScreen/VictoryTitle");
  const fl::Rect next = RectOf("Canvas/VictoryScreen/NextButton");
  const fl::Rect reward = RectOf("Canvas/VictoryScreen/RewardText");
  const auto pink = [](Pixel p) { return p.r > 200 && p.g < 150 && p.b > 100; };
  const auto green = [](Pixel p) { return p.g > 150 && p.g > p.r + 40 && p.g > p.b + 40; };
  const int nextArea = int(next.width * next.height);
  bool seen = false;
  for (const std::string& file : after) {
    const Picture p(file);
    const bool titled = p.Count(title, pink) > 300;
    const bool button = p.Count(next, green) > nextArea / 2;
    const bool rewarded = p.Count(reward, green) > 60;
    if (titled && button && rewarded) {
      seen = true;
      break;
    }
  }
  EXPECT_TRUE(seen) << "none of the " << after.size()
                    << " screenshots after the win shows the title, the reward and the button";
}

}  // namespace
