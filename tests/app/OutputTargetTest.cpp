// The files the program writes (--record's track, --screenshot's picture, --audio-out's sound,
// sim's table and plot) are its own: a target in a data folder (the save's), the track being
// played, or an existing file of another kind is refused before anything runs, with status 2 and
// the flag named, and the file is left as it was. A file of the program's own kind is written
// again.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

constexpr const char* kTrack = R"({"events": [{"frame": 2, "click": "StartButton"}]})";
constexpr const char* kPngSignature = "\x89PNG\r\n\x1a\n";

struct Target {
  const char* name;
  // `frostline` and these arguments; {dir} is the test's folder, {content} the content. The
  // player's own folder is {dir}/xdg/frostline (XDG_DATA_HOME is {dir}/xdg).
  const char* args;
  std::vector<std::pair<const char*, std::string>> files;  // made before, under {dir}
  const char* said;  // empty: the run goes ahead (status 0); else a piece of its one error line
};

void PrintTo(const Target& t, std::ostream* os) {
  *os << "frostline " << t.args;
}

std::string Expand(std::string text, const fs::path& dir, const fs::path& content) {
  for (const auto& [key, value] : {std::pair{std::string("{dir}"), dir.string()},
                                   std::pair{std::string("{content}"), content.string()}})
    for (size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  return text;
}

class OutputTargetTest : public ProgramTest, public ::testing::WithParamInterface<Target> {};

TEST_P(OutputTargetTest, IsRefusedUnlessItIsTheProgramsOwn) {
  const Target& t = GetParam();
  for (const auto& [file, text] : t.files) {
    fs::create_directories((dir / file).parent_path());
    std::ofstream(dir / file, std::ios::binary) << text;
  }
  const ProgramResult r = Run(Expand(t.args, dir, content), {},
                              "XDG_DATA_HOME=" + (dir / "xdg").string() + " " + FROSTLINE_BIN);
  if (*t.said == '\0') {
    EXPECT_EQ(r.status, 0) << r.err;
    return;
  }
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(t.said), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line:\n" << r.err;
  EXPECT_EQ(r.out, "") << "nothing ran";
  for (const auto& [file, text] : t.files)
    EXPECT_EQ(ReadFile(dir / file), text) << file << " was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputTargetTest,
    ::testing::Values(
        Target{"RecordOverTheSave",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--record {dir}/data/prefs.sqlite",
               {{"data/prefs.sqlite", "the save"}},
               "--record: "},
        Target{"RecordIntoTheDataFolder",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--record {dir}/data/outbox/track.json",
               {{"data/outbox/statistics.jsonl", "{}\n"}},
               "--record: "},
        Target{"RecordIntoThePlayersSave",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--record {dir}/xdg/frostline/prefs.sqlite",
               {{"xdg/frostline/prefs.sqlite", "the player's save"}},
               "--record: "},
        Target{"RecordIntoTheContent",
               "run --frames 5 --content {dir}/game --data-dir {dir}/data "
               "--record {dir}/game/input/new.json",
               {{"game/input/lose.json", kTrack}},
               "--record: "},
        Target{"RecordOverTheTrackBeingPlayed",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--input {dir}/track.json --record {dir}/./track.json",
               {{"track.json", kTrack}},
               "--record: "},
        Target{"RecordOverAFileOfAnotherKind",
               "run --frames 5 --content {content} --data-dir {dir}/data --record {dir}/notes.txt",
               {{"notes.txt", "a person's notes"}},
               "--record: "},
        Target{"RecordOverContentJson",
               "run --frames 5 --content {content} --data-dir {dir}/data --record {dir}/level.json",
               {{"level.json", R"({"objects": []})"}},
               "--record: "},
        Target{"RecordOverAnEarlierTrack",
               "run --frames 5 --content {content} --data-dir {dir}/data --record {dir}/old.json",
               {{"old.json", kTrack}},
               ""},
        Target{"ScreenshotOverTheSave",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--screenshot {dir}/data/prefs.sqlite --at 2",
               {{"data/prefs.sqlite", "the save"}},
               "--screenshot: "},
        Target{"ScreenshotOverTheTrackBeingPlayed",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--input {dir}/track.json --screenshot {dir}/track.json --at 2",
               {{"track.json", kTrack}},
               "--screenshot: "},
        Target{"ScreenshotOverTheRecording",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--record {dir}/new.json --screenshot {dir}/new.json --at 2",
               {},
               "--screenshot: "},
        Target{"ScreenshotOverAFileOfAnotherKind",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--screenshot {dir}/notes.txt --at 2",
               {{"notes.txt", "a person's notes"}},
               "--screenshot: "},
        Target{"ScreenshotOverAnEarlierPicture",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--screenshot {dir}/old.png --at 2",
               {{"old.png", std::string(kPngSignature) + "an earlier picture"}},
               ""},
        Target{"SoundOverTheSave",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--audio-out {dir}/data/prefs.sqlite",
               {{"data/prefs.sqlite", "the save"}},
               "--audio-out: "},
        Target{"SoundOverTheTrackBeingPlayed",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--input {dir}/track.json --audio-out {dir}/track.json",
               {{"track.json", kTrack}},
               "--audio-out: "},
        Target{"SoundOverAFileOfAnotherKind",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--audio-out {dir}/notes.txt",
               {{"notes.txt", "a person's notes"}},
               "--audio-out: "},
        Target{"SoundOverAnEarlierSound",
               "run --frames 5 --content {content} --data-dir {dir}/data "
               "--audio-out {dir}/old.wav",
               {{"old.wav", std::string("RIFF\x24\0\0\0WAVE", 12) + "an earlier sound"}},
               ""},
        Target{"SimOverAForeignTable",
               "sim --levels 1 --content {content} --out {dir}/out",
               {{"out/sim.csv", "name,amount\nrent,900\n"}},
               "--out: "},
        Target{"SimOverAForeignPlot",
               "sim --levels 1 --content {content} --out {dir}/out",
               {{"out/sim.svg", "<svg>a drawing of a person's</svg>"}},
               "--out: "},
        Target{"SimOverAnEarlierRun",
               "sim --levels 1 --content {content} --out {dir}/out",
               {{"out/sim.csv", "level,template,won\n1,0,1\n"},
                {"out/sim.svg",
                 "<?xml version=\"1.0\"?>\n<svg><text>frostline sim: levels 1 to 1</text></svg>"}},
               ""},
        Target{"SimIntoThePlayersFolder",
               "sim --levels 1 --content {content} --out {dir}/xdg/frostline",
               {{"xdg/frostline/prefs.sqlite", "the player's save"}},
               "--out: "}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
