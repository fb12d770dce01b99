// What a player reads on the screens around a level, in the program's own screenshots: the sound
// and vibration switches look different on and off, the victory wheel's pointer is seen to
// swing, and the victory screen's emoji is a picture. One headless run: a new game switches both
// off, plays level 1 without steering and waits on the victory screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/app/display/Picture.h"
#include "tests/app/display/SceneLayout.h"

using namespace frostline::testing;

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kOn = 20, kOff = 32;  // before and after the switches are pressed
// The victory screen is up: three moments a tenth of a second apart, so the swinging pointer is
// seen to move between some two of them.
constexpr int kSwing1 = 1000, kSwing2 = 1006, kSwing3 = 1012;

class ScreensPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                    ("frostline_screens_picture_" + std::to_string(getpid())));
    std::filesystem::remove_all(*dir);
    std::filesystem::create_directories(*dir);
    std::ofstream(*dir / "track.json")
        << R"({"events": [{"frame": 25, "click": "SoundButton"}, {"frame": 26, "click": "VibrButton"},
                          {"frame": 40, "click": "StartButton"}]})";
    std::string command = std::string(FROSTLINE_BIN) + " run --frames " +
                          std::to_string(kSwing3 + 1) + " --screen " + std::to_string(kW) + "x" +
                          std::to_string(kH) + " --input " + (*dir / "track.json").string() +
                          " --data-dir " + (*dir / "data").string();
    for (int f : {kOn, kOff, kSwing1, kSwing2, kSwing3})
      command += " --screenshot " + Shot(f) + " --at " + std::to_string(f);
    status = std::system((command + " > " + (*dir / "out.txt").string() + " 2>&1").c_str());
    scene = new nlohmann::json(ReadJson(std::string(FROSTLINE_CONTENT_DIR) + "/scene.json"));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete scene;
  }
  void SetUp() override {
    std::ifstream in(*dir / "out.txt");
    ASSERT_EQ(status, 0) << std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Shot(int frame) {
    return (*dir / ("f" + std::to_string(frame) + ".png")).string();
  }
  static fl::Rect RectOf(const std::string& path) { return ElementRect(*scene, path, kW, kH); }

  static inline std::filesystem::path* dir = nullptr;
  static inline nlohmann::json* scene = nullptr;
  static inline int status = -1;
};

bool Near(Pixel p, int r, int g, int b) {
  return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
}

TEST_F(ScreensPictureTest, TheSwitchesShowTheirStateInColourAndAStrokeThroughWhenOff) {
  const Picture on(Shot(kOn)), off(Shot(kOff));
  const auto green = [](Pixel p) { return Near(p, 0x43, 0xA0, 0x47); };
  const auto blue = [](Pixel p) { return Near(p, 0x1E, 0x88, 0xE5); };
  const auto red = [](Pixel p) { return p.r > 180 && p.g < 90 && p.b < 90; };
  const fl::Rect sound = RectOf("Canvas/GameplayGUI/SoundButton");
  const fl::Rect vibr = RectOf("Canvas/GameplayGUI/VibrButton");
  const int area = int(sound.width * sound.height);
  EXPECT_GT(on.Count(sound, green), area / 20) << "a green speaker";
  EXPECT_EQ(on.Count(sound, red), 0);
  EXPECT_EQ(off.Count(sound, green), 0);
  EXPECT_GT(off.Count(sound, red), area / 30) << "struck through";
  EXPECT_GT(on.Count(vibr, blue), area / 20) << "a blue phone";
  EXPECT_EQ(off.Count(vibr, blue), 0);
  EXPECT_GT(off.Count(vibr, red), area / 30);
}

TEST_F(ScreensPictureTest, TheWheelsPointerIsSeenSwingingAndTheEmojiIsAPicture) {
  const Picture a(Shot(kSwing1)), b(Shot(kSwing2)), c(Shot(kSwing3));
  const fl::Rect wheel = RectOf("Canvas/VictoryScreen/Wheel");
  // The pointer is the dark needle over the coloured bands; its pixels lean one way, then
  // another a moment later.
  const auto needle = [](Pixel p) { return Near(p, 0x37, 0x47, 0x4F); };
  const fl::Rect upper{wheel.x, wheel.y + wheel.height * 0.35f, wheel.width, wheel.height * 0.65f};
  const auto meanX = [&](const Picture& p) {
    double sum = 0;
    int n = 0;
    for (int y = int(upper.y); y < int(upper.y + upper.height); ++y)
      for (int x = int(upper.x); x < int(upper.x + upper.width); ++x)
        if (needle(p.At(x, y))) {
          sum += x;
          ++n;
        }
    return n > 20 ? sum / n : -1.0;
  };
  const double first = meanX(a), second = meanX(b), third = meanX(c);
  ASSERT_GE(first, 0) << "no pointer on the wheel";
  ASSERT_GE(second, 0) << "no pointer on the wheel";
  ASSERT_GE(third, 0) << "no pointer on the wheel";
  EXPECT_GT(std::max({std::abs(first - second), std::abs(second - third), std::abs(first - third)}),
            4)
      << first << ", " << second << " then " << third;

  // The face is yellow, with features much darker than it (whichever face the screen shows):
  // not a plain tile.
  const fl::Rect face = RectOf("Canvas/VictoryScreen/Emoji");
  const auto yellow = [](Pixel p) { return p.r > 200 && p.g > 170 && p.b < 120; };
  const auto dark = [](Pixel p) { return p.r + p.g + p.b < 380; };
  const int area = int(face.width * face.height);
  EXPECT_GT(a.Count(face, yellow), area / 3);
  EXPECT_GT(a.Count(face, dark), area / 50);
}

}  // namespace
