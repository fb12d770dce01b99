// The game's folders are libraries in an order (game/CMakeLists.txt): a file may include the
// headers of its own folder and of the libraries its folder builds on, directly or through
// others, and nothing above. The files directly in game/ make the whole game and may include
// anything. These tests read every source of game/ against the order the build declares, and
// hold the declared order to the game's layering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Order = std::map<std::string, std::set<std::string>>;  // folder -> what it builds on

// "base:|icecream:base|crowd:icecream,combat": each library and the ones it links.
Order Parse(const std::string& declared) {
  Order order;
  std::stringstream entries(declared);
  for (std::string entry; std::getline(entries, entry, '|');) {
    const size_t colon = entry.find(':');
    std::set<std::string>& below = order[entry.substr(0, colon)];
    std::stringstream names(colon == std::string::npos ? "" : entry.substr(colon + 1));
    for (std::string name; std::getline(names, name, ',');)
      if (!name.empty()) below.insert(name);
  }
  return order;
}

// Every library `folder` builds on, through any number of others.
std::set<std::string> Below(const Order& order, const std::string& folder) {
  std::set<std::string> seen;
  std::vector<std::string> queue{folder};
  while (!queue.empty()) {
    const std::string current = queue.back();
    queue.pop_back();
    const auto it = order.find(current);
    if (it == order.end()) continue;
    for (const std::string& b : it->second)
      if (seen.insert(b).second) queue.push_back(b);
  }
  return seen;
}

// The includes of game/ in `text` that `folder` may not have, one line each.
std::vector<std::string> WrongIncludes(const Order& order, const std::string& folder,
                                       const std::string& text) {
  static const std::regex include(R"re(^\s*#\s*include\s*"game/([^"]+)")re");
  const std::set<std::string> allowed = Below(order, folder);
  std::vector<std::string> wrong;
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string path = m[1];
    const size_t slash = path.find('/');
    // A file directly in game/ is the whole game, above every library.
    const std::string target = slash == std::string::npos ? "" : path.substr(0, slash);
    if (target == folder || allowed.count(target)) continue;
    wrong.push_back("game/" + path + (target.empty() ? " (the whole game)" : ""));
  }
  return wrong;
}

const Order& Declared() {
  static const Order order = Parse(GAME_LIBRARIES);
  return order;
}

TEST(LibraryOrderTest, EveryIncludeOfTheGameRunsDownward) {
  const fs::path root(GAME_SOURCES);
  std::vector<std::string> faults;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    const fs::path relative = p.lexically_relative(root);
    if (relative.parent_path().empty()) continue;  // the whole game
    const std::string folder = relative.begin()->string();
    ++files;
    if (!Declared().count(folder)) {
      faults.push_back(relative.string() + ": game/" + folder + " is no game library");
      continue;
    }
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& wrong : WrongIncludes(Declared(), folder, text.str()))
      faults.push_back(relative.string() + " includes " + wrong + ", above " + folder);
  }
  EXPECT_GT(files, 50u) << "the sources are read from " << root;
  std::string all;
  for (const std::string& f : faults)
    all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " include(s) against the order:" << all;
}

// The check itself, on sources made up for it: what it lets through and what it stops.
struct IncludeCase {
  const char* name;
  const char* folder;
  const char* text;
  size_t wrong;
};

class WrongIncludeTest : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(WrongIncludeTest, IsFoundByTheCheck) {
  const Order order = Parse("base:|icecream:base|combat:base|crowd:icecream,combat|flow:crowd");
  const IncludeCase& c = GetParam();
  EXPECT_EQ(WrongIncludes(order, c.folder, c.text).size(), c.wrong) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongIncludeTest,
    ::testing::Values(
        IncludeCase{"OwnFolder", "combat", "#include \"game/combat/Arrow.h\"\n", 0},
        IncludeCase{"DirectlyBelow", "crowd", "#include \"game/combat/Ending.h\"\n", 0},
        IncludeCase{"ThroughAnother", "flow", "#include \"game/base/Column.h\"\n", 0},
        IncludeCase{"EngineHeader", "base", "#include \"engine/core/World.h\"\n", 0},
        IncludeCase{"Upward", "combat", "#include \"game/crowd/PlayerController.h\"\n", 1},
        IncludeCase{"Sideways", "icecream", "#include \"game/combat/SoldierController.h\"\n", 1},
        IncludeCase{"TwoUp", "icecream", "#include \"game/flow/SceneController.h\"\n", 1},
        IncludeCase{"TheWholeGame", "flow", "#include \"game/GameProcess.h\"\n", 1},
        IncludeCase{"Spaced", "base", "  #  include \"game/flow/SceneController.h\"\n", 1},
        IncludeCase{"AmongOthers", "combat",
                    "#include <vector>\n#include \"game/base/GameLayers.h\"\n"
                    "#include \"game/flow/LevelEvents.h\"\n#include \"game/crowd/Hand.h\"\n",
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

// The order the build declares, held to the game's layering: the level's flow on top, the
// column below it, units and the battle below the column and beside each other, decoration
// under the flow alone and beside the column, units and battle (neither builds on the other),
// and the base under everything.
struct LayeringCase {
  const char* lower;
  const char* upper;
};

class LayeringTest : public ::testing::TestWithParam<LayeringCase> {};

TEST_P(LayeringTest, ALowerLibraryNeverBuildsOnAHigherOne) {
  const LayeringCase& c = GetParam();
  ASSERT_TRUE(Declared().count(c.lower)) << c.lower;
  ASSERT_TRUE(Declared().count(c.upper)) << c.upper;
  EXPECT_EQ(Below(Declared(), c.lower).count(c.upper), 0u) << c.lower << " builds on " << c.upper;
}

INSTANTIATE_TEST_SUITE_P(
    Game, LayeringTest,
    ::testing::Values(LayeringCase{"crowd", "flow"}, LayeringCase{"icecream", "crowd"},
                      LayeringCase{"combat", "crowd"}, LayeringCase{"decor", "flow"},
                      LayeringCase{"icecream", "combat"}, LayeringCase{"combat", "icecream"},
                      LayeringCase{"base", "icecream"}, LayeringCase{"base", "combat"},
                      LayeringCase{"base", "decor"}, LayeringCase{"decor", "icecream"},
                      LayeringCase{"decor", "combat"}, LayeringCase{"decor", "crowd"},
                      LayeringCase{"icecream", "decor"}, LayeringCase{"combat", "decor"},
                      LayeringCase{"crowd", "decor"}),
    [](const auto& info) { return std::string(info.param.lower) + "_under_" + info.param.upper; });

}  // namespace
