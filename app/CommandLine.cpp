#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/BotTable.h"
#include "app/ContentFolder.h"
#include "app/OutputTarget.h"
#include "app/ProgramVersion.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCommands[] = {"run", "play", "sim", "check"};

bool IsCommand(const std::string& word) {
  for (const char* c : kCommands)
    if (word == c) return true;
  return false;
}

// Digits only: no sign, no spaces, no hexadecimal, no exponent.
bool Digits(const std::string& text) {
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

CLI::Validator WholeNumber(unsigned long long min, unsigned long long max) {
  const std::string range =
      "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        if (!Digits(text) || std::strtoull(text.c_str(), nullptr, 10) < min ||
            std::strtoull(text.c_str(), nullptr, 10) > max)
          return "expects " + range + ", not '" + text + "'";
        return {};
      },
      "N");
}

// "1080x1920": two whole numbers of pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string w = text.substr(0, x), h = text.substr(x + 1);
  if (!Digits(w) || !Digits(h)) return false;
  const unsigned long long wv = std::strtoull(w.c_str(), nullptr, 10);
  const unsigned long long hv = std::strtoull(h.c_str(), nullptr, 10);
  if (wv < 1 || hv < 1 || wv > 16384 || hv > 16384) return false;
  width = int(wv);
  height = int(hv);
  return true;
}

const CLI::Validator kScreen(
    [](std::string& text) -> std::string {
      int w, h;
      return ParseScreen(text, w, h) ? std::string()
                                     : "expects WxH in pixels from 1 to 16384, e.g. 1080x1920, "
                                       "not '" +
                                           text + "'";
    },
    "WxH");

// Where the player's own save lives: $XDG_DATA_HOME/frostline, else ~/.local/share/frostline;
// empty when neither variable is set.
fs::path PlayersFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "frostline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "frostline";
  return {};
}

const CLI::Validator kFolderOfNewFile(
    [](std::string& text) -> std::string {
      const fs::path parent = fs::absolute(fs::path(text)).parent_path();
      std::error_code ec;
      if (fs::is_directory(fs::path(text), ec)) return "'" + text + "' is a folder, not a file";
      return fs::is_directory(parent, ec) ? std::string()
                                          : "the folder " + parent.string() + " does not exist";
    },
    "FILE");

}  // namespace

bool CommandLine::Fail(const std::string& message) {
  std::cerr << "frostline: " << message << '\n';
  exitStatus_ = 2;
  return false;
}

bool CommandLine::Parse(int argc, char** argv) {
  // The first word is the command; CLI11 would only say that one is required.
  if (argc < 2)
    return Fail("a command is needed: run, play, sim or check (frostline --help tells more)");
  const std::string first = argv[1];
  if (first == "--version" && argc == 2) {
    std::cout << "frostline " << ProgramVersion() << '\n';
    return false;
  }
  if (first != "-h" && first != "--help" && !IsCommand(first))
    return Fail((first.rfind('-', 0) == 0 ? "unknown option " : "unknown command ") + first +
                ": the first word is one of run, play, sim, check (frostline --help tells more)");

  CLI::App app{"Frostline: steer a column of ice-cream cones to the finish."};
  app.require_subcommand(1);
  // Answered above, on its own; here so that --help lists it.
  app.set_version_flag("--version", "frostline " + ProgramVersion(),
                       "Print the program's version and exit");

  std::string seed, screen = "1080x1920", input, record, audioOut, bot = "none";
  std::vector<fs::path> shotFiles;
  std::vector<int> shotFrames;
  fs::path content;
  const CLI::Validator seedCheck = WholeNumber(0, UINT32_MAX);
  const CLI::Validator count = WholeNumber(1, INT_MAX);
  // `run` and `play` are the same game with the same options; only what shows it differs.
  const auto addRunOptions = [&](CLI::App* cmd) {
    cmd->add_option("--frames", run.frames, "Stop after this many frames")->check(count);
    cmd->add_option("--levels", run.levels,
                    "Stop once this many levels have ended and their end screen was left")
        ->check(count);
    cmd->add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    cmd->add_option("--data-dir", run.dataDir,
                    "Folder of the save (prefs.sqlite) and the outbox. run: a fresh temporary "
                    "folder when not given; play: the player's save, $XDG_DATA_HOME/frostline");
    cmd->add_option("--seed", seed, "Seed of the random generator (0 to 4294967295)")
        ->check(seedCheck);
    cmd->add_option("--input", input, "Scripted input track (JSON)")->check(CLI::ExistingFile);
    cmd->add_option("--record", record, "Write the run's input to FILE as an input track")
        ->check(kFolderOfNewFile);
    cmd->add_option("--audio-out", audioOut,
                    "Mix the run's sound into FILE as WAV, on the game's clock (play: instead of "
                    "the sound card)")
        ->check(kFolderOfNewFile);
    cmd->add_option("--screen", screen, "Screen size WxH in pixels")->check(kScreen);
    cmd->add_option("--bot", bot, "Who plays: " + BotTable::Choices(false, true))
        ->check(CLI::IsMember(BotTable::Names()));
    cmd->add_flag("--online", run.online,
                  "Let the connectivity probe ping the network (off: nothing is sent)");
    cmd->add_flag("--verbose", verbose,
                  "Print every line of the log (haptic pulses, analytics reports...)");
    cmd->add_option("--screenshot", shotFiles, "Save frame --at FRAME as this PNG (repeatable)")
        ->allow_extra_args(false);
    cmd->add_option("--at", shotFrames, "The frame (from 1) of the --screenshot before it")
        ->allow_extra_args(false)
        ->check(count);
  };
  CLI::App* runCmd = app.add_subcommand("run", "Play headless and print what happens");
  addRunOptions(runCmd);
  CLI::App* playCmd = app.add_subcommand("play", "Play in a window (SDL2 + OpenGL)");
  addRunOptions(playCmd);

  CLI::App* simCmd = app.add_subcommand(
      "sim", "Play many levels with a bot on every core; write sim.csv, sim.svg");
  std::string simSeed;
  simCmd
      ->add_option(
          "--levels", sim.levels,
          "Levels to play (default 1000, at most " + std::to_string(SimOptions::kMaxLevels) + ")")
      ->check(WholeNumber(1, SimOptions::kMaxLevels));
  simCmd
      ->add_option("--block", sim.block,
                   "Levels per independent run (default 100); the results depend on it, not "
                   "on --jobs")
      ->check(count);
  simCmd->add_option("--jobs", sim.jobs, "Worker processes at once (default: one per core)")
      ->check(WholeNumber(1, 1024));
  simCmd->add_option("--seed", simSeed, "Seed of the random generator (0 to 4294967295)")
      ->check(seedCheck);
  simCmd->add_option("--out", sim.out, "Folder for sim.csv and sim.svg (default: here)");
  simCmd
      ->add_option("--bot", sim.bots,
                   "Who plays: " + BotTable::Choices(true, false) +
                       "; several (--bot casual,greedy) play the same levels each")
      ->delimiter(',')
      ->check(CLI::IsMember(BotTable::Names(true)));
  simCmd
      ->add_option("--tries", sim.tries,
                   "Attempts per level before moving on to the next (default: until it is won; "
                   "1 for the idle bot, which loses from level 4 on)")
      ->check(count);
  simCmd->add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);

  CLI::App* checkCmd = app.add_subcommand("check", "Validate all content without running it");
  checkCmd->add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitStatus_ = app.exit(e);
    return false;
  } catch (const CLI::CallForAllHelp& e) {
    exitStatus_ = app.exit(e);
    return false;
  } catch (const CLI::ParseError& e) {
    return Fail(std::string(e.what()) + " (frostline " + first + " --help tells more)");
  }

  if (content.empty()) {
    std::string searched;
    const std::optional<fs::path> found = ContentFolder::Find(searched);
    if (!found)
      return Fail("cannot find the game's content (looked in " + searched +
                  "); give it with --content DIR");
    content = *found;
  }

  const fs::path players = PlayersFolder();
  const auto dataFolder = [](const fs::path& folder) {
    return std::pair(folder, "the data folder " + folder.string() + ", where the save lives");
  };
  OutputTarget::Guarded guarded{{{content, "the content folder " + content.string()}}, {}};
  if (!players.empty()) guarded.folders.push_back(dataFolder(players));
  if (*simCmd) {
    command = Command::kSim;
    sim.content = content;
    sim.triesGiven = simCmd->count("--tries") > 0;
    // Each bot once, in the order given.
    std::vector<std::string> bots;
    for (const std::string& b : sim.bots)
      if (std::find(bots.begin(), bots.end(), b) == bots.end()) bots.push_back(b);
    sim.bots = bots;
    if (!simSeed.empty()) sim.seed = uint32_t(std::stoul(simSeed));
    for (const auto& [name, kind] : {std::pair{"sim.csv", OutputTarget::Kind::kSimTable},
                                     std::pair{"sim.svg", OutputTarget::Kind::kSimPlot}})
      if (const std::string no = OutputTarget::Refusal(sim.out / name, kind, guarded); !no.empty())
        return Fail("--out: " + no);
    return true;
  }
  if (*checkCmd) {
    command = Command::kCheck;
    this->content = content;
    return true;
  }

  command = *playCmd ? Command::kPlay : Command::kRun;
  CLI::App* cmd = *playCmd ? playCmd : runCmd;
  run.content = content;
  run.bot = bot;
  if (cmd->count("--data-dir") > 0 && run.dataDir.empty())
    return Fail("--data-dir: the folder's name is empty (give a folder, or leave the option out)");
  // A headless run is a script's or a test's: it never plays on the player's save unless told to.
  freshDataDir = run.dataDir.empty() && command == Command::kRun;
  if (run.dataDir.empty() && command == Command::kPlay) {
    if (players.empty())
      return Fail("no data folder: set HOME or XDG_DATA_HOME, or give --data-dir DIR");
    run.dataDir = players;
  }
  if (!run.dataDir.empty()) guarded.folders.push_back(dataFolder(run.dataDir));
  run.seedGiven = !seed.empty();
  if (run.seedGiven) run.seed = uint32_t(std::stoul(seed));
  run.screenGiven = cmd->count("--screen") > 0;
  ParseScreen(screen, run.screenWidth, run.screenHeight);
  if (!input.empty()) {
    run.inputFile = input;
    guarded.files.emplace_back(input, "the --input track");
  }
  if (!record.empty()) {
    if (const std::string no =
            OutputTarget::Refusal(record, OutputTarget::Kind::kInputTrack, guarded);
        !no.empty())
      return Fail("--record: " + no);
    run.recordFile = record;
    guarded.files.emplace_back(record, "the --record track");
  }
  if (!audioOut.empty()) {
    if (const std::string no = OutputTarget::Refusal(audioOut, OutputTarget::Kind::kWav, guarded);
        !no.empty())
      return Fail("--audio-out: " + no);
    run.audioOut = audioOut;
    guarded.files.emplace_back(audioOut, "the --audio-out sound");
  }
  if (shotFiles.size() != shotFrames.size())
    return Fail("every --screenshot FILE needs one --at FRAME");
  int lastShot = 0;
  for (size_t i = 0; i < shotFiles.size(); ++i) {
    if (const std::string no =
            OutputTarget::Refusal(shotFiles[i], OutputTarget::Kind::kPng, guarded);
        !no.empty())
      return Fail("--screenshot: " + no);
    shots.push_back({shotFrames[i], shotFiles[i]});
    lastShot = std::max(lastShot, shotFrames[i]);
  }
  if (command == Command::kRun) {
    // A run must be able to end: someone has to leave the end screens to finish a level.
    if (run.levels > 0 && !BotTable::Find(run.bot)->playsLevels && !run.inputFile &&
        run.frames == 0) {
      std::string bots;
      for (const std::string& name : BotTable::Names(true))
        bots += (bots.empty() ? "--bot " : " or --bot ") + name;
      return Fail("--levels " + std::to_string(run.levels) + " would never end: with --bot " +
                  run.bot + " nobody leaves the end screens. Add " + bots +
                  ", an --input track, or a --frames limit");
    }
    if (run.frames == 0 && run.levels == 0 && !run.inputFile) run.frames = std::max(600, lastShot);
  }
  return true;
}
