#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/display/Picture.h"
#include "tests/app/display/SceneLayout.h"

using namespace frostline::testing;

namespace {

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

// `frostline play` in a real X11 window under Xvfb, driven by xdotool as a person would drive
// it: once the window is up, press the middle of the screen (the start layer) and, holding
// the button, drag to the right. Returns the exit status; the program's output is in `out`.
// A press that lands while the cover still hides the start layer is let go and tried again, as
// a person would tap again: on a slow build (the sanitizers, a busy machine) the cover's fade
// takes longer than any fixed wait.
int PlayWithTheMouse(const std::filesystem::path& dir, const std::string& options,
                     const std::filesystem::path& out) {
  {
    std::ofstream script(dir / "play.sh");
    script << "set -u\n"
           << FROSTLINE_BIN << " play --screen 540x960 --frames 240 " << options << " > " << out
           << " 2>&1 &\n"
           << "game=$!\n"
           // The cover fades during the first frames; give it time before touching the glass.
           << "for i in $(seq 100); do grep -q 'window open' " << out
           << " && break; sleep 0.1; done\n"
           << "sleep 1.5\n"
           << "w=$(xdotool search --onlyvisible --name Frostline | head -n 1)\n"
           << "for try in $(seq 20); do\n"
           << "  xdotool mousemove --window \"$w\" 270 480 mousedown 1\n"
           << "  started=0\n"
           << "  for i in $(seq 10); do grep -q 'Start event' " << out
           << " && started=1 && break; sleep 0.05; done\n"
           << "  [ $started = 1 ] && break\n"
           << "  xdotool mouseup 1; sleep 0.2\n"
           << "done\n"
           << "for x in $(seq 280 10 470); do xdotool mousemove --window \"$w\" $x 480; "
              "sleep 0.03; done\n"
           << "wait $game\n";
  }
  return std::system(
      ("xvfb-run -a -s '-screen 0 1280x1024x24' bash " + (dir / "play.sh").string()).c_str());
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::filesystem::path FreshFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("frostline_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The camera follows the column, so a column steered to the right shows as a track shifted to
// the left.
TEST(WindowPlayTest, PressingTheStartLayerStartsTheLevelAndDraggingSteers) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  const auto dir = FreshFolder("window_test");
  const auto out = dir / "out.txt";
  const auto shot = dir / "steered.png";
  const int status = PlayWithTheMouse(
      dir, "--data-dir " + (dir / "data").string() + " --screenshot " + shot.string() + " --at 230",
      out);
  const std::string log = Read(out);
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

// A session played with the mouse and recorded replays headless to the same game: the recorded
// window plays on the fixed step, so the replay's frames are the window's frames.
TEST(WindowPlayTest, ARecordedSessionReplaysHeadlessToTheSameGame) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  const auto dir = FreshFolder("window_record_test");
  const auto track = dir / "session.json";
  const int status = PlayWithTheMouse(
      dir, "--data-dir " + (dir / "played").string() + " --record " + track.string(),
      dir / "played.txt");
  ASSERT_EQ(status, 0) << Read(dir / "played.txt");
  const std::string recorded = Read(track);
  EXPECT_NE(recorded.find("\"frames\": 240, \"seed\": 0, \"screen\": [540, 960]"),
            std::string::npos)
      << recorded;
  EXPECT_NE(recorded.find("\"press\""), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"move\""), std::string::npos) << recorded;

  // Replayed and recorded again: the game saw the same pointer on the same frames.
  const std::string replay = std::string(FROSTLINE_BIN) + " run --input " + track.string() +
                             " --record " + (dir / "again.json").string() + " --data-dir " +
                             (dir / "replayed").string() + " > " + (dir / "replayed.txt").string() +
                             " 2>&1";
  ASSERT_EQ(std::system(replay.c_str()), 0) << Read(dir / "replayed.txt");
  EXPECT_NE(Read(dir / "replayed.txt").find("Start event"), std::string::npos)
      << "the recorded press did not start the level again";
  EXPECT_EQ(Read(dir / "again.json"), recorded);
  for (const char* file : {"outbox/statistics.jsonl", "outbox/attribution.jsonl"})
    EXPECT_EQ(Read(dir / "replayed" / file), Read(dir / "played" / file)) << file;
  const std::string dump = "sqlite3 " + (dir / "%s/prefs.sqlite").string() +
                           " 'select key, typeof(value), value from prefs order by key'";
  const auto rows = [&](const char* data) {
    std::string command = dump;
    command.replace(command.find("%s"), 2, data);
    const std::string file = (dir / (std::string(data) + ".rows")).string();
    EXPECT_EQ(std::system((command + " > " + file).c_str()), 0);
    return Read(file);
  };
  EXPECT_EQ(rows("replayed"), rows("played"));
  EXPECT_NE(rows("played").find("LevelStarted|integer|1"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The window carries the icon drawn for the desktop, pixel for pixel, as X11 holds it for the
// title bar and the task switcher (_NET_WM_ICON: width, height, then one ARGB value a pixel).
TEST(WindowPlayTest, TheWindowCarriesTheGamesIcon) {
  if (!Have("xvfb-run") || !Have("xdotool") || !Have("xprop"))
    GTEST_SKIP() << "needs xvfb-run, xdotool and xprop (scripts/setup.sh installs them)";
  const auto dir = FreshFolder("window_icon_test");
  const auto out = dir / "out.txt", icon = dir / "icon.txt";
  {
    std::ofstream script(dir / "icon.sh");
    script << FROSTLINE_BIN << " play --screen 270x480 --frames 100000 --data-dir " << dir / "data"
           << " > " << out << " 2>&1 &\n"
           << "game=$!\n"
           << "for i in $(seq 100); do grep -q 'window open' " << out
           << " && break; sleep 0.1; done\n"
           << "w=$(xdotool search --onlyvisible --name Frostline | head -n 1)\n"
           << "xprop -id \"$w\" -notype -f _NET_WM_ICON 32c _NET_WM_ICON > " << icon << "\n"
           << "kill $game; wait $game\n";
  }
  std::system(("xvfb-run -a -s '-screen 0 640x640x24' bash " + (dir / "icon.sh").string()).c_str());
  std::string text = Read(icon);
  ASSERT_NE(text.find("_NET_WM_ICON = "), std::string::npos) << text << Read(out);
  std::istringstream values(text.substr(text.find('=') + 1));
  std::vector<uint32_t> held;
  for (std::string v; std::getline(values, v, ',');)
    held.push_back(uint32_t(std::stoul(v)));

  const std::string png = std::string(FROSTLINE_CONTENT_DIR) + "/../desktop/icons/128x128.png";
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load(png.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(rgba, nullptr) << png;
  ASSERT_EQ(held.size(), size_t(2 + w * h));
  EXPECT_EQ(held[0], uint32_t(w));
  EXPECT_EQ(held[1], uint32_t(h));
  int differ = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = rgba + 4 * i;
    const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    differ += held[2 + size_t(i)] != argb ? 1 : 0;
  }
  stbi_image_free(rgba);
  EXPECT_EQ(differ, 0) << "pixels unlike the icon's";
  std::filesystem::remove_all(dir);
}

// The window's sound goes to SDL's audio device: here the disk driver, which writes what it
// plays to a file at the pace a sound card would take it. The device opens at the mixer's rate,
// and the bot's pick-ups reach it.
TEST(WindowPlayTest, TheWindowOpensTheSoundCardAndFeedsIt) {
  if (!Have("xvfb-run")) GTEST_SKIP() << "needs xvfb-run (scripts/setup.sh installs it)";
  const auto dir = FreshFolder("window_sound_test");
  const auto out = dir / "out.txt", card = dir / "card.raw";
  const std::string play = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + card.string() +
                           " xvfb-run -a -s '-screen 0 1280x1024x24' " + FROSTLINE_BIN +
                           " play --screen 540x960 --frames 480 --bot greedy --data-dir " +
                           (dir / "data").string() + " > " + out.string() + " 2>&1";
  ASSERT_EQ(std::system(play.c_str()), 0) << Read(out);
  const std::string log = Read(out);
  EXPECT_NE(log.find("audio open 48000 Hz stereo (disk)"), std::string::npos) << log;
  ASSERT_NE(log.find("Start event"), std::string::npos) << log;
  const std::string fed = Read(card);
  // 16-bit stereo at 48 kHz: a second of it is 192000 bytes, and the run lasts several.
  EXPECT_GT(fed.size(), 192000u) << "the device was hardly fed";
  EXPECT_NE(fed.find_first_not_of('\0'), std::string::npos) << "the device heard only silence";
  std::filesystem::remove_all(dir);
}

}  // namespace
