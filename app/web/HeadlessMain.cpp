// frostline-headless: the headless game built for wasm32-wasi, for node's WASI (tests/web) or
// any other WASI runtime. The command line is the native program's; `run` and `check` work as
// there. What needs a display (`play`, --screenshot) is the native program's or the page's, and
// `sim` needs threads, which this build has none of.
//   node tests/web/wasi-run.mjs --data DIR -- run --bot greedy --levels 3
#include <iostream>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/HeadlessGame.h"
#include "app/RunLog.h"
#include "app/RunReport.h"

int main(int argc, char** argv) {
  CommandLine cl;
  if (!cl.Parse(argc, argv)) return cl.exitStatus();
  switch (cl.command) {
    case CommandLine::Command::kRun: {
      if (!cl.shots.empty()) break;
      RunLog log(std::cout, cl.verbose ? RunLog::Detail::kEverything : RunLog::Detail::kEvents);
      RunReport report(std::cout, cl.run.levels, cl.run.frames);
      const int status = RunHeadless(cl.run, &report);
      if (status != 2) report.Summary();
      return status;
    }
    case CommandLine::Command::kCheck:
      return CheckContent(cl.content);
    case CommandLine::Command::kPlay:
    case CommandLine::Command::kSim:
      break;
  }
  std::cerr << "frostline: this build plays headless only (run, check): play, sim and "
               "--screenshot are the native program's\n";
  return 2;
}
