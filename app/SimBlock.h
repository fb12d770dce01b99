#pragma once
// One block of the simulator's levels, played as a run of its own in the calling process. Block
// k covers levels k·B+1 to (k+1)·B (B: SimOptions::block); it is done once its last level is won
// and that end screen is left, every attempt on the way being a row. With a limit of tries, a
// level lost that often is left behind: the block moves the saved level on by one, as though the
// level had been skipped, and plays the next.
//
// Where a block starts is derived from its number alone, so blocks can be played in any order,
// in any process: block 0 is a new game on the simulator's seed, exactly what `frostline run
// --bot BOT --levels B --seed S` plays from an empty data folder; block k > 0 starts at its
// first level with the new game's difficulty (inARowK 1) and no money, on a seed mixed from the
// simulator's seed and k. The simulator adds the money of the blocks before (the bots never
// spend any, so money never changes how a level goes).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/RunObserver.h"
#include "app/SimOptions.h"
#include "app/SimRow.h"

class SimBlock final : public RunObserver {
 public:
  SimBlock(const SimOptions& options, std::string bot, int index);

  int firstLevel() const { return first_; }
  int lastLevel() const { return last_; }
  uint32_t seed() const { return seed_; }
  static uint32_t SeedOf(uint32_t simSeed, int index);

  // Plays the block with its store in memory and its outbox in `dataDir`, writing each row (CSV,
  // one a line) to the file descriptor `out` as its end screen is left. Returns the exit
  // status; problems go to stderr.
  int Play(const std::filesystem::path& dataDir, int out);

  void LevelEnded(const LevelResult& r) override;
  void LevelLeft(int frames) override;
  // A level the bot gave up on never ended: the block stops there, failed.
  void LevelAbandoned(int frames) override;
  bool Satisfied() const override { return done_ || abandoned_; }

 private:
  const SimOptions& options_;
  std::string bot_;
  int index_, first_, last_;
  uint32_t seed_;
  int out_ = -1;
  std::optional<SimRow> ended_;
  int lastPlayed_ = 0;
  int attempts_ = 0;      // of the level played last
  bool movedOn_ = false;  // the level that ended last was lost for the last time
  bool done_ = false;
  bool abandoned_ = false;
  int abandonedLevel_ = 0;
  int abandonedFrames_ = 0;
  bool writeFailed_ = false;
};
