// frostline: the game and its tools.
//   frostline run    the game headless: the game's events, a line per level, a summary
//   frostline play   the game in a window
//   frostline sim    many levels with a bot on every core: sim.csv and sim.svg
//   frostline check  validates every content file
#include <csignal>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/HeadlessGame.h"
#include "app/RunLog.h"
#include "app/RunReport.h"
#include "app/ScreenshotPresenter.h"
#include "app/Simulator.h"
#include "app/WindowPresenter.h"

namespace {

int RunOrPlay(CommandLine& cl) {
  RunOptions& run = cl.run;
  RunLog log(std::cout, cl.verbose ? RunLog::Detail::kEverything : RunLog::Detail::kEvents);
  RunReport report(std::cout, run.levels, run.frames);
  int status = 0;
  if (cl.command == CommandLine::Command::kPlay) {
    // The window is portrait and fits the display unless --screen says otherwise. A recorded
    // session plays on the fixed step of headless runs (paced to real time), so that `run`
    // replays it frame for frame.
    const bool realClock = !run.recordFile;
    WindowPresenter window(run.content, run.screenGiven ? run.screenWidth : 0,
                           run.screenGiven ? run.screenHeight : 0,
                           ScreenshotSchedule(std::move(cl.shots)), realClock);
    run.presenter = &window;
    status = RunHeadless(run, &report);
  } else if (cl.shots.empty()) {
    status = RunHeadless(run, &report);
  } else {
    ScreenshotPresenter screenshots(run.content, ScreenshotSchedule(std::move(cl.shots)));
    run.presenter = &screenshots;
    status = RunHeadless(run, &report);
  }
  if (status != 2) report.Summary();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) must make a write fail, which the store and the outbox handle,
  // rather than kill the game in the middle of a line.
  std::signal(SIGXFSZ, SIG_IGN);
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
