#pragma once
// `frostline sim`: plays many levels with a bot as fast as the machine goes and writes sim.csv
// (a row per level) and sim.svg (SimPlot). The levels are cut into blocks (SimBlock), each an
// independent run in a worker process of its own — the game's state is process-wide, so
// processes, not threads — with up to `jobs` at once. Rows are merged in level order, so the
// files are the same whatever the number of jobs.
#include "app/SimOptions.h"

class Simulator {
 public:
  explicit Simulator(SimOptions options);
  // Returns the exit status: 0; 1 when a block failed or the files could not be written; 2 for
  // bad content. Problems go to stderr; the closing line to stdout.
  int Run();

 private:
  SimOptions options_;
};
