#pragma once
// `frostline sim`: what to simulate and where the results go.
#include <cstdint>
#include <filesystem>
#include <string>

struct SimOptions {
  std::filesystem::path content;
  std::filesystem::path out = ".";  // sim.csv and sim.svg go here
  int levels = 1000;
  // Levels per independent run. The results depend on it (and on the seed, the levels and the
  // bot), never on how many jobs play the runs.
  int block = 100;
  int jobs = 0;  // 0: one per core
  uint32_t seed = 0;
  std::string bot = "greedy";  // or "idle"
};
