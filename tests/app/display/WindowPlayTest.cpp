#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/app/display/Picture.h"
#include "tests/app/display/SceneLayout.h"

using namespace frostline::testing;

namespace {

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// `frostline play` in a real X11 window under Xvfb, driven by xdotool as a person would drive
// it: once the window is up, press the middle of the screen (the start layer) and, holding
// the button, drag to the right. The camera follows the column, so a column steered to the
// right shows as a track shifted to the left.
TEST(WindowPlayTest, PressingTheStartLayerStartsTheLevelAndDraggingSteers) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  const auto dir = std::filesystem::temp_directory_path() /
                   ("frostline_window_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto out = dir / "out.txt";
  const auto shot = dir / "steered.png";
  {
    std::ofstream script(dir / "play.sh");
    script << "set -u\n"
           << FROSTLINE_BIN << " play --screen 540x960 --frames 240 --data-dir " << dir / "data"
           << " --screenshot " << shot << " --at 230 > " << out << " 2>&1 &\n"
           << "game=$!\n"
           // The cover fades during the first frames; give it time before touching the glass.
           << "for i in $(seq 100); do grep -q 'window open' " << out
           << " && break; sleep 0.1; done\n"
           << "sleep 1.5\n"
           << "w=$(xdotool search --onlyvisible --name Frostline | head -n 1)\n"
           << "xdotool mousemove --window \"$w\" 270 480 mousedown 1\n"
           << "for x in $(seq 280 10 470); do xdotool mousemove --window \"$w\" $x 480; "
              "sleep 0.03; done\n"
           << "wait $game\n";
  }
  const int status = std::system(
      ("xvfb-run -a -s '-screen 0 1280x1024x24' bash " + (dir / "play.sh").string()).c_str());
  std::ifstream in(out);
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("window open 540x960"), std::string::npos) << log;
  EXPECT_NE(log.find("Start event"), std::string::npos) << "the press did not start the level\n"
                                                        << log;
  ASSERT_TRUE(std::filesystem::exists(shot)) << log;

  const Picture p(shot);
  const auto materials = ReadJson(std::string(FROSTLINE_CONTENT_DIR) + "/materials.json");
  const fl::Color track = HexColor(materials["Track"]["color"].get<std::string>());
  const float centre = p.MeanX(int(p.height() * 0.65f), LooksLike(track));
  ASSERT_GT(centre, 0) << "no track in the picture";
  EXPECT_LT(centre, p.width() * 0.42f) << "the track did not move left: the column was not steered";
  std::filesystem::remove_all(dir);
}

}  // namespace
