#pragma once
// `frostline sim`: plays many levels with a bot as fast as the machine goes and writes sim.csv
// (a row per level) and sim.svg (SimPlot). The levels are cut into blocks (SimBlock), each an
// independent run in a worker process of its own — the game's state is process-wide, so
// processes, not threads — with up to `jobs` at once. Rows are merged in level order, so the
// files are the same whatever the number of jobs.
#include <chrono>
#include <vector>

#include "app/SimOptions.h"
#include "app/SimRow.h"

class StopSignals;

class Simulator {
 public:
  explicit Simulator(SimOptions options);
  // Returns the exit status: 0; 1 when a block failed or the files could not be written; 2 for
  // bad content. Problems go to stderr; the closing line to stdout. Stopped by SIGINT, SIGTERM
  // or SIGHUP, it stops its workers, removes its scratch folder and ends as the signal would.
  int Run();

 private:
  // Plays every block in workers; each block's rows in `rows`. The workers' scratch folder is
  // removed on the way out, whatever the way.
  int PlayBlocks(const StopSignals& stop, std::vector<std::vector<SimRow>>& rows);
  // sim.csv, sim.svg and the closing line.
  int WriteResults(const std::vector<std::vector<SimRow>>& rows,
                   std::chrono::steady_clock::time_point start) const;

  SimOptions options_;
};
