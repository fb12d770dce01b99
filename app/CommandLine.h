#pragma once
// The program's command line: `frostline run|play|sim|check [options]`. Every value is checked
// before anything runs; a usage error names the option (or the word) that is wrong and ends
// the program with status 2.
#include <filesystem>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/ScreenshotSchedule.h"
#include "app/SimOptions.h"

class CommandLine {
 public:
  enum class Command { kRun, kPlay, kSim, kCheck };

  // False when the program ends at once with exitStatus(): 0 after printing the help or the
  // version asked for, 2 after printing a usage error on stderr.
  bool Parse(int argc, char** argv);
  int exitStatus() const { return exitStatus_; }

  Command command = Command::kRun;
  RunOptions run;        // run, play
  bool verbose = false;  // run, play: every line of the log
  // run without --data-dir: the run plays on a fresh temporary folder (run.dataDir is empty).
  bool freshDataDir = false;
  std::vector<ScreenshotSchedule::Shot> shots;
  SimOptions sim;
  std::filesystem::path content;  // check

 private:
  bool Fail(const std::string& message);

  int exitStatus_ = 0;
};
