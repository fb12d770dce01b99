// frostline-headless: the headless game built for wasm32-wasi, for node's WASI (tests/web) or
// any other WASI runtime. `run` and `check` take the options of the native program's; what
// needs a display (`play`, --screenshot) is the native program's or the page's.
//   node tests/web/wasi-run.mjs run --bot greedy --levels 3
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/HeadlessGame.h"

int main(int argc, char** argv) {
  CLI::App app{"Frostline, headless, for WASI."};
  app.require_subcommand(1);
  RunOptions run;
  run.content = "/content";
  run.dataDir = "/data";
  std::string screen = "1080x1920";
  std::string input;
  CLI::App* runCmd = app.add_subcommand("run", "Play headless and print the engine log");
  runCmd->add_option("--frames", run.frames, "Stop after this many frames");
  runCmd->add_option("--levels", run.levels,
                     "Stop once this many levels have ended and their end screen was left");
  runCmd->add_option("--content", run.content, "Content folder");
  runCmd->add_option("--data-dir", run.dataDir, "Folder of the save store and the outbox");
  runCmd->add_option("--seed", run.seed, "Seed of the random generator");
  runCmd->add_option("--input", input, "Scripted input track (JSON)");
  runCmd->add_option("--screen", screen, "Screen size WxH in pixels");
  runCmd->add_option("--bot", run.bot, "Who plays: greedy (a player stand-in) or none")
      ->check(CLI::IsMember({"greedy", "none"}));
  std::filesystem::path checkContent = run.content;
  CLI::App* checkCmd = app.add_subcommand("check", "Validate all content without running it");
  checkCmd->add_option("--content", checkContent, "Content folder");
  CLI11_PARSE(app, argc, argv);

  if (*checkCmd) return CheckContent(checkContent);
  if (std::sscanf(screen.c_str(), "%dx%d", &run.screenWidth, &run.screenHeight) != 2 ||
      run.screenWidth <= 0 || run.screenHeight <= 0) {
    std::cerr << "frostline: --screen expects WxH, e.g. 1080x1920\n";
    return 2;
  }
  if (!input.empty()) run.inputFile = input;
  if (run.frames == 0 && run.levels == 0 && !run.inputFile) run.frames = 600;
  // As the native program: a bot playing for levels gets a generous budget so a stuck run ends.
  if (run.levels > 0 && run.frames == 0 && run.bot != "none") run.frames = 60 * 60 * 5 * run.levels;
  return RunHeadless(run);
}
