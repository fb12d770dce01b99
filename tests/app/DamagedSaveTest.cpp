// A save whose values were changed behind the game's back (by hand with sqlite3, by another
// program): each bad key alone gets its default, with a warning naming it, and the game goes on
// with everything else it had saved.
#include <regex>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

struct Damage {
  const char* name;
  const char* sql;
  int level;            // the level played next
  bool moneyKept;       // else the game goes on from no money
  const char* warning;  // a line the run must print
};
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedSaveTest : public ProgramTest, public ::testing::WithParamInterface<Damage> {};

int Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

TEST_P(DamagedSaveTest, OnlyTheDamagedKeyGetsItsDefault) {
  const Damage& d = GetParam();
  const fs::path data = dir / "data", file = data / "prefs.sqlite";
  ASSERT_EQ(Run("run --bot greedy --levels 2 --data-dir " + data.string()).status, 0);
  auto before = StoreRows(file);
  ASSERT_EQ(before.at("Level").second, "3");
  ASSERT_EQ(Exec(file, d.sql), SQLITE_OK);

  // The idle bot neither spends nor spins the wheel: the money goes on by the reward alone.
  const ProgramResult r = Run("run --bot idle --levels 1 --data-dir " + data.string());
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch line;
  ASSERT_TRUE(std::regex_search(r.out, line,
                                std::regex("level (\\d+) won: .*reward (\\d+).*, money (\\d+)")))
      << r.out;
  EXPECT_EQ(std::stoi(line[1]), d.level);
  const long money = d.moneyKept ? std::stol(before.at("Money").second) : 0;
  EXPECT_EQ(std::stol(line[3]), money + std::stol(line[2]));
  EXPECT_NE(r.err.find(d.warning), std::string::npos) << r.err;

  const auto after = StoreRows(file);
  for (const auto& [key, row] : before) {
    if (key.rfind("upgradeLevel", 0) == 0 || key.rfind("Skin", 0) == 0) {
      EXPECT_EQ(after.at(key), row) << key << ": upgrades and skins stay as saved";
    }
  }
  const double k = std::stod(after.at("inARowK").second);
  EXPECT_TRUE(k >= 0 && k <= 1000) << "saved back: " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Run, DamagedSaveTest,
    ::testing::Values(
        Damage{"LevelIsText", "UPDATE prefs SET value = 'abc' WHERE key = 'Level'", 1, true,
               "Warning: Saved \"Level\" is missing; using 1"},
        Damage{"LevelRowMissing", "DELETE FROM prefs WHERE key = 'Level'", 1, true,
               "Warning: Saved \"Level\" is missing; using 1"},
        Damage{"MoneyAHugeReal", "UPDATE prefs SET value = 9e18 WHERE key = 'Money'", 3, false,
               "Warning: Saved \"Money\" = 9e+18 is not a whole number; using 0"},
        Damage{"InARowKNull", "UPDATE prefs SET value = NULL WHERE key = 'inARowK'", 3, true,
               "Warning: Saved \"inARowK\" is missing; using 1"},
        Damage{"InARowKHuge", "UPDATE prefs SET value = 1e30 WHERE key = 'inARowK'", 3, true,
               "Warning: Saved \"inARowK\" = 1e+30 is outside [0, 1000]; using 1"},
        Damage{"InARowKInfinite", "UPDATE prefs SET value = 9e999 WHERE key = 'inARowK'", 3, true,
               "Warning: Saved \"inARowK\" = inf is outside [0, 1000]; using 1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
