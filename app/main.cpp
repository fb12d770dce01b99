// frostline: the game and its tools.
//   frostline run    the game headless: the game's events, a line per level, a summary
//   frostline play   the game in a window
//   frostline sim    many levels with a bot on every core: sim.csv and sim.svg
//   frostline check  validates every content file
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/DisplayLoader.h"
#include "app/RunAndReport.h"
#include "app/Simulator.h"

namespace {

int RunOrPlay(CommandLine& cl) {
  RunOptions& run = cl.run;
  const bool window = cl.command == CommandLine::Command::kPlay;
  if (!window && cl.shots.empty()) return RunAndReport(run, cl.verbose, cl.freshDataDir);
  std::string error;
  const DisplayModule* display = DisplayLoader::Load(error);
  if (!display) {
    std::cerr << "frostline: " << error << '\n';
    return 1;
  }
  // The window is portrait and fits the display unless --screen says otherwise. A recorded
  // session plays on the fixed step of headless runs (paced to real time), so that `run`
  // replays it frame for frame.
  const std::unique_ptr<Presenter> presenter =
      window ? display->openWindow(run.content, run.screenGiven ? run.screenWidth : 0,
                                   run.screenGiven ? run.screenHeight : 0,
                                   ScreenshotSchedule(std::move(cl.shots)), !run.recordFile)
             : display->openScreenshots(run.content, ScreenshotSchedule(std::move(cl.shots)));
  run.presenter = presenter.get();
  return RunAndReport(run, cl.verbose, cl.freshDataDir);
}

int Main(int argc, char** argv) {
  CommandLine cl;
  if (!cl.Parse(argc, argv)) return cl.exitStatus();
  switch (cl.command) {
    case CommandLine::Command::kRun:
    case CommandLine::Command::kPlay:
      return RunOrPlay(cl);
    case CommandLine::Command::kSim:
      return Simulator(cl.sim).Run();
    case CommandLine::Command::kCheck:
      return CheckContent(cl.content);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) must make a write fail, which the store and the outbox handle,
  // rather than kill the game in the middle of a line.
  std::signal(SIGXFSZ, SIG_IGN);
  // Whatever fails unexpectedly still unwinds, so what the run made for itself (a temporary
  // folder, the simulator's scratch files) is removed on the way out.
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "frostline: " << e.what() << '\n';
    return 1;
  }
}
