// The choices of the level set: wherever a level offers two options side by side (the groups
// Fork<n>Richer and Fork<n>Plainer of its template), the strong player's stand-in plays that level
// three times from a new game: as it is, with only the richer option, and with only the plainer
// one. The options pay differently, and the bot, given both, takes the richer one: it earns what
// the richer one alone earns and a fifth more than the plainer one would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessGame.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kChoiceMatters = 1.2;  // the richer option pays at least this much more
constexpr double kTakesIt = 0.9;        // given both, the bot earns at least this much of it
constexpr int kFirstLevelWithChoices = 5;

json Load(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// The level templates in play order, as files of the content.
std::vector<fs::path> LevelFiles(const fs::path& content) {
  const json scene = Load(content / "scene.json");
  for (const auto& object : scene["objects"])
    for (const auto& c : object.value("components", json::array()))
      if (c.value("type", "") == "SceneController") {
        std::vector<fs::path> files;
        for (const auto& level : c["allLevels"])
          files.push_back(content / (level["asset"].get<std::string>() + ".json"));
        return files;
      }
  return {};
}

// The forks of a level, by number.
std::vector<int> ForksOf(const json& level) {
  std::vector<int> forks;
  const std::regex richer("Fork([0-9]+)Richer");
  std::function<void(const json&)> walk = [&](const json& o) {
    std::smatch m;
    const std::string name = o.value("name", "");
    if (std::regex_match(name, m, richer)) forks.push_back(std::stoi(m[1]));
    if (o.contains("children") && o["children"].is_array())
      for (const auto& c : o["children"])
        walk(c);
  };
  walk(level);
  return forks;
}

// Removes the object called `name` wherever it stands in the level.
bool Remove(json& o, const std::string& name) {
  if (!o.contains("children") || !o["children"].is_array()) return false;
  json& children = o["children"];
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].value("name", "") == name) {
      children.erase(i);
      return true;
    }
    if (Remove(children[i], name)) return true;
  }
  return false;
}

// A copy of the shipped content but for one level file (the content is read from within its
// own folder only, so a copy, not links).
fs::path ContentWith(const fs::path& content, const fs::path& levelFile, const json& level,
                     const fs::path& where) {
  fs::create_directories(where.parent_path());
  fs::copy(content, where, fs::copy_options::recursive);
  std::ofstream(where / "levels" / levelFile.filename()) << level.dump(2);
  return where;
}

struct Outcome : RunObserver {
  std::optional<LevelResult> result;
  void LevelEnded(const LevelResult& r) override {
    if (!result) result = r;
  }
  bool Satisfied() const override { return result.has_value(); }
};

// The greedy bot's first try at level `level` of a new game that has come that far.
std::optional<LevelResult> Play(const fs::path& content, int level, const fs::path& data) {
  RunOptions o;
  o.content = content;
  o.dataDir = data;
  o.memoryStore = true;
  o.bot = "greedy";
  o.seed = 1;
  o.levels = 1;
  o.startState = [level](fl::Store& store) {
    store.SetInt(save_keys::kLevel, level);
    store.SetInt(save_keys::kMoney, 0);
    store.SetFloat(save_keys::kInARowK, 1);
  };
  Outcome outcome;
  if (RunHeadless(o, &outcome) != 0) return std::nullopt;
  return outcome.result;
}

TEST(ForkTest, EveryChoicePaysDifferentlyAndTheGreedyBotTakesTheRicherOption) {
  const fs::path content = std::getenv("FROSTLINE_CONTENT");
  const std::vector<fs::path> files = LevelFiles(content);
  ASSERT_GE(files.size(), 40u);
  fltest::ScratchFolder scratch;
  int levelsWithForks = 0, forks = 0;
  for (size_t t = kFirstLevelWithChoices - 1; t < files.size(); ++t) {
    const json level = Load(files[t]);
    const std::vector<int> found = ForksOf(level);
    if (found.empty()) continue;
    ++levelsWithForks;
    const int number = int(t) + 1;
    const fs::path here = scratch.path() / std::to_string(number);
    const auto both = Play(content, number, here / "both");
    ASSERT_TRUE(both && both->won) << files[t] << ": the greedy bot loses it";
    for (int n : found) {
      ++forks;
      const std::string fork = "Fork" + std::to_string(n);
      json richerOnly = level, plainerOnly = level;
      ASSERT_TRUE(Remove(richerOnly, fork + "Plainer")) << files[t] << ": " << fork;
      ASSERT_TRUE(Remove(plainerOnly, fork + "Richer"));
      const fs::path f = here / fork;
      const auto richer =
          Play(ContentWith(content, files[t], richerOnly, f / "rc"), number, f / "rd");
      const auto plainer =
          Play(ContentWith(content, files[t], plainerOnly, f / "pc"), number, f / "pd");
      fs::remove_all(f);
      ASSERT_TRUE(richer && richer->won) << files[t] << ": " << fork << " with its richer option";
      ASSERT_TRUE(plainer && plainer->won) << files[t] << ": " << fork << " with its plainer one";
      EXPECT_GE(richer->reward, kChoiceMatters * plainer->reward)
          << files[t] << ": " << fork << "'s options pay " << richer->reward << " and "
          << plainer->reward;
      EXPECT_GE(both->reward, kTakesIt * richer->reward)
          << files[t] << ": " << fork << ": given both the bot earns " << both->reward
          << ", the richer option alone " << richer->reward;
      EXPECT_GE(both->reward, kChoiceMatters * plainer->reward)
          << files[t] << ": " << fork << ": given both the bot earns " << both->reward
          << ", the plainer option alone " << plainer->reward;
    }
  }
  // Most levels from the fifth on offer a choice.
  EXPECT_GE(levelsWithForks * 4, int(files.size() - kFirstLevelWithChoices + 1) * 3);
  EXPECT_GE(forks, levelsWithForks);
}

}  // namespace
