// frostline-headless: the headless game built for wasm32-wasi, for node's WASI (tests/web) or
// any other WASI runtime. The command line is the native program's; `run` and `check` work as
// there. What needs a display (`play`, --screenshot) is the native program's or the page's, and
// `sim` needs threads, which this build has none of.
//   node tests/web/wasi-run.mjs --data DIR -- run --bot greedy --levels 3
#include <iostream>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/RunAndReport.h"

int main(int argc, char** argv) {
  CommandLine cl;
  if (!cl.Parse(argc, argv)) return cl.exitStatus();
  switch (cl.command) {
    case CommandLine::Command::kRun:
      if (!cl.shots.empty()) break;
      return RunAndReport(cl.run, cl.verbose, cl.freshDataDir);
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
