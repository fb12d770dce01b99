#include "app/SimBlock.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "app/BotShopper.h"
#include "app/HeadlessGame.h"
#include "app/RunLog.h"
#include "engine/core/WriteAll.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SceneController.h"

namespace {

uint64_t SplitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

SimBlock::SimBlock(const SimOptions& options, std::string bot, int index)
    : options_(options),
      bot_(std::move(bot)),
      index_(index),
      first_(index * options.block + 1),
      last_(int(std::min<int64_t>(options.levels, (int64_t(index) + 1) * options.block))),
      seed_(SeedOf(options.seed, index)) {}

uint32_t SimBlock::SeedOf(uint32_t simSeed, int index) {
  if (index == 0) return simSeed;
  return uint32_t(SplitMix64((uint64_t(simSeed) << 32) | uint32_t(index)));
}

int SimBlock::Play(const std::filesystem::path& dataDir, int out) {
  out_ = out;
  // Only what went wrong is worth a line; the rows are the block's output.
  RunLog problems(std::cerr, std::cerr, RunLog::Detail::kProblems);
  RunOptions o;
  o.content = options_.content;
  o.dataDir = dataDir;
  o.seed = seed_;
  o.bot = bot_;
  o.memoryStore = true;
  o.frames = BotFrameBudget(last_ - first_ + 1);
  if (index_ > 0)
    o.startState = [this](fl::Store& store) {
      // A new game's save, only further on: its own money (none yet) and difficulty.
      store.SetInt(save_keys::kLevel, first_);
      store.SetInt(save_keys::kMoney, 0);
      store.SetFloat(save_keys::kInARowK, 1);
    };
  const int status = RunHeadless(o, this);
  if (status != 0) return status;
  if (abandoned_) {
    std::cerr << "frostline sim: the " << bot_ << " bot got stuck on level " << abandonedLevel_
              << ": it never ended, and the bot restarted it after " << abandonedFrames_
              << " frames\n";
    return 1;
  }
  if (writeFailed_) {
    std::cerr << "frostline sim: block " << index_ << " could not hand on its rows\n";
    return 1;
  }
  if (!done_) {
    std::cerr << "frostline sim: the " << bot_ << " bot got stuck in levels " << first_ << " to "
              << last_ << ": level " << lastPlayed_ << " was the last played, after " << o.frames
              << " frames\n";
    return 1;
  }
  return 0;
}

void SimBlock::LevelEnded(const LevelResult& r) {
  SimRow row;
  row.level = r.level;
  row.templateIndex = r.templateIndex;
  row.won = r.won;
  row.reward = r.reward;
  row.unitsAtEnd = r.unitsAtEnd;
  row.moneyAfter = r.money;
  row.inARowK = r.inARowK;
  row.gameSeconds = r.seconds;
  row.bot = bot_;
  // What is left to buy, as the start screen of the next level will offer it.
  if (const auto* scene = fl::FindObjectOfType<SceneController>()) {
    const BotShopper::Shelf shelf = BotShopper::Read(*scene, 0);
    row.nextPrice = shelf.nextPrice;
    row.leftToBuy = shelf.leftToBuy;
  }
  attempts_ = r.level == lastPlayed_ ? attempts_ + 1 : 1;
  row.attempt = attempts_;
  ended_ = row;
  lastPlayed_ = r.level;
  movedOn_ = !r.won && options_.LeavesLevel(bot_, r.won, attempts_);
  if (movedOn_) {
    // The loss has been saved; the next scene load reads the level from the store. A fresh
    // template is drawn for it, as after a win.
    fl::Store& store = fl::Store::Current();
    store.SetInt(save_keys::kLevel, r.level + 1);
    store.SetInt(save_keys::kCurrentScene, 0);
    store.Save();
  }
}

void SimBlock::LevelAbandoned(int frames) {
  abandoned_ = true;
  abandonedLevel_ = SceneController::level;
  abandonedFrames_ = frames;
}

void SimBlock::LevelLeft(int frames) {
  if (!ended_) return;
  ended_->frames = frames;
  const std::string line = ended_->ToCsv() + "\n";
  std::string reason;
  if (fl::WriteAll(out_, line, &reason) != line.size()) {
    std::cerr << "frostline sim: block " << index_ << ": " << reason << "\n";
    writeFailed_ = true;
  }
  done_ = (ended_->won || movedOn_) && ended_->level >= last_;
  ended_.reset();
}
