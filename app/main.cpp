// frostline: the game and its tools.
//   frostline run    the game headless, printing the engine log
//   frostline check  validates every content file
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/HeadlessGame.h"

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
  CLI::App* runCmd = app.add_subcommand("run", "Play headless and print the engine log");
  runCmd->add_option("--frames", run.frames, "Stop after this many frames");
  runCmd->add_option("--levels", run.levels,
                     "Stop once this many levels have ended and their end screen was left");
  runCmd->add_option("--content", run.content, "Content folder")->check(CLI::ExistingDirectory);
  runCmd->add_option("--data-dir", run.dataDir, "Folder of the save store (prefs.sqlite)");
  runCmd->add_option("--seed", run.seed, "Seed of the random generator");
  runCmd->add_option("--input", input, "Scripted input track (JSON)")->check(CLI::ExistingFile);
  runCmd->add_option("--screen", screen, "Screen size WxH in pixels");
  runCmd->add_flag("--online", run.online,
                   "Let the connectivity probe ping the network (off: nothing is sent)");

  std::filesystem::path checkContent = run.content;
  CLI::App* checkCmd = app.add_subcommand("check", "Validate all content without running it");
  checkCmd->add_option("--content", checkContent, "Content folder")->check(CLI::ExistingDirectory);

  CLI11_PARSE(app, argc, argv);

  if (*runCmd) {
    if (std::sscanf(screen.c_str(), "%dx%d", &run.screenWidth, &run.screenHeight) != 2 ||
        run.screenWidth <= 0 || run.screenHeight <= 0) {
      std::cerr << "frostline: --screen expects WxH, e.g. 1080x1920\n";
      return 2;
    }
    if (!input.empty()) run.inputFile = input;
    if (run.frames == 0 && run.levels == 0 && !run.inputFile) run.frames = 600;
    return RunHeadless(run);
  }
  return CheckContent(checkContent);
}
