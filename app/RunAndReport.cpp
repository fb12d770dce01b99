#include "app/RunAndReport.h"

#include <iostream>
#include <optional>

#include "app/RunLog.h"
#include "app/RunReport.h"
#include "app/TempFolder.h"

int RunAndReport(RunOptions run, bool verbose, bool freshDataDir) {
  RunLog log(std::cout, std::cerr, verbose ? RunLog::Detail::kEverything : RunLog::Detail::kEvents);
  const std::optional<TempFolder> fresh =
      freshDataDir ? TempFolder::Make("frostline-run") : std::nullopt;
  if (freshDataDir) {
    if (!fresh) {
      std::cerr << "frostline: cannot make a temporary data folder (give one with --data-dir)\n";
      return 1;
    }
    run.dataDir = fresh->path();
    if (verbose) std::cout << "data folder " << run.dataDir.string() << " (removed at the end)\n";
  }
  RunReport report(std::cout, run.levels, run.frames);
  const int status = RunHeadless(run, &report);
  // A run that never began (bad content, a save another game holds, no window) has nothing to sum
  // up.
  if (status != 2 && report.framesPlayed() > 0) report.Summary();
  return status;
}
