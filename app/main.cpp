// frostline: the game and its tools.
//   frostline run    the game headless, printing the engine log
//   frostline play   the game in a window
//   frostline check  validates every content file
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/ContentCheck.h"
#include "app/HeadlessGame.h"
#include "app/ScreenshotPresenter.h"
#include "app/WindowPresenter.h"

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "frostline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "frostline";
  return std::filesystem::current_path() / "frostline-data";
}

std::filesystem::path DefaultContentDir(const char* argv0) {
  // The repository's content/, found from the executable (build/app/frostline) or the cwd.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = argv0;
  for (std::filesystem::path p = exe.parent_path(); !p.empty() && p != p.root_path();
       p = p.parent_path())
    if (std::filesystem::exists(p / "content" / "scene.json")) return p / "content";
  return std::filesystem::current_path() / "content";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Frostline: steer a column of ice-cream cones to the finish."};
  app.require_subcommand(1);

  RunOptions run;
  run.content = DefaultContentDir(argv[0]);
  run.dataDir = DefaultDataDir();
  std::string screen = "1080x1920";
  std::string input;
  std::vector<std::filesystem::path> shotFiles;
  std::vector<int> shotFrames;
  // `run` and `play` are the same game with the same options; only what shows it differs.
  const auto addRunOptions = [&](CLI::App* cmd) {
    cmd->add_option("--frames", run.frames, "Stop after this many frames");
    cmd->add_option("--levels", run.levels,
                    "Stop once this many levels have ended and their end screen was left");
    cmd->add_option("--content", run.content, "Content folder")->check(CLI::ExistingDirectory);
    cmd->add_option("--data-dir", run.dataDir, "Folder of the save store (prefs.sqlite)");
    cmd->add_option("--seed", run.seed, "Seed of the random generator");
    cmd->add_option("--input", input, "Scripted input track (JSON)")->check(CLI::ExistingFile);
    cmd->add_option("--screen", screen, "Screen size WxH in pixels");
    cmd->add_option("--bot", run.bot, "Who plays: greedy (a player stand-in) or none")
        ->check(CLI::IsMember({"greedy", "none"}));
    cmd->add_flag("--online", run.online,
                  "Let the connectivity probe ping the network (off: nothing is sent)");
    cmd->add_option("--screenshot", shotFiles, "Save frame --at FRAME as this PNG (repeatable)")
        ->allow_extra_args(false);
    cmd->add_option("--at", shotFrames, "The frame (from 1) of the --screenshot before it")
        ->allow_extra_args(false);
  };
  CLI::App* runCmd = app.add_subcommand("run", "Play headless and print the engine log");
  addRunOptions(runCmd);
  CLI::App* playCmd = app.add_subcommand("play", "Play in a window (SDL2 + OpenGL)");
  addRunOptions(playCmd);

  std::filesystem::path checkContent = run.content;
  CLI::App* checkCmd = app.add_subcommand("check", "Validate all content without running it");
  checkCmd->add_option("--content", checkContent, "Content folder")->check(CLI::ExistingDirectory);

  CLI11_PARSE(app, argc, argv);

  if (*runCmd || *playCmd) {
    if (std::sscanf(screen.c_str(), "%dx%d", &run.screenWidth, &run.screenHeight) != 2 ||
        run.screenWidth <= 0 || run.screenHeight <= 0) {
      std::cerr << "frostline: --screen expects WxH, e.g. 1080x1920\n";
      return 2;
    }
    if (!input.empty()) run.inputFile = input;
    if (shotFiles.size() != shotFrames.size()) {
      std::cerr << "frostline: every --screenshot FILE needs one --at FRAME\n";
      return 2;
    }
    std::vector<ScreenshotSchedule::Shot> shots;
    int lastShot = 0;
    for (size_t i = 0; i < shotFiles.size(); ++i) {
      shots.push_back({shotFrames[i], shotFiles[i]});
      lastShot = std::max(lastShot, shotFrames[i]);
    }
    if (*playCmd) {
      // The window is portrait and fits the display unless --screen says otherwise.
      const bool sized = playCmd->count("--screen") > 0;
      WindowPresenter window(run.content, sized ? run.screenWidth : 0, sized ? run.screenHeight : 0,
                             ScreenshotSchedule(std::move(shots)));
      run.presenter = &window;
      return RunHeadless(run);
    }
    if (run.frames == 0 && run.levels == 0 && !run.inputFile) run.frames = std::max(600, lastShot);
    // A bot playing for levels gets a generous frame budget so a stuck run still ends.
    if (run.levels > 0 && run.frames == 0 && run.bot != "none")
      run.frames = 60 * 60 * 5 * run.levels;
    if (shots.empty()) return RunHeadless(run);
    ScreenshotPresenter screenshots(run.content, ScreenshotSchedule(std::move(shots)));
    run.presenter = &screenshots;
    return RunHeadless(run);
  }
  return CheckContent(checkContent);
}
