// `frostline sim`: the levels are cut into blocks that worker processes play side by side, and
// the files come out the same whatever the number of workers.
#include <expat.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

// The elements of an XML document, counted by name, with the `d` of every path by its id; an
// empty map when expat finds the document malformed.
struct Svg {
  std::map<std::string, int> elements;
  std::map<std::string, std::string> paths;
  std::string error;
};
Svg ParseSvg(const std::string& text) {
  Svg svg;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &svg);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attrs) {
    Svg& s = *static_cast<Svg*>(data);
    ++s.elements[name];
    if (std::string(name) != "path") return;
    std::string id, d;
    for (int i = 0; attrs[i]; i += 2) {
      if (std::string(attrs[i]) == "id") id = attrs[i + 1];
      if (std::string(attrs[i]) == "d") d = attrs[i + 1];
    }
    s.paths[id] = d;
  });
  if (XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_ERROR) {
    svg.error = XML_ErrorString(XML_GetErrorCode(parser));
    svg.elements.clear();
  }
  XML_ParserFree(parser);
  return svg;
}

size_t Points(const std::string& d) {
  size_t n = 0;
  for (char c : d)
    n += c == 'M' || c == 'L' ? 1 : 0;
  return n;
}

class SimTest : public ProgramTest {
 protected:
  ProgramResult Sim(const std::string& args, const std::string& out) {
    return Run("sim " + args + " --out " + (dir / out).string() + " --content " + content.string());
  }
};

TEST_F(SimTest, TheSameFilesWhateverTheNumberOfJobs) {
  // Blocks of ten make five independent runs of the 50 levels.
  const ProgramResult one = Sim("--levels 50 --block 10 --jobs 1", "one");
  const ProgramResult four = Sim("--levels 50 --block 10 --jobs 4", "four");
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(four.status, 0) << four.err;
  const std::string csv = ReadFile(dir / "one/sim.csv");
  EXPECT_EQ(csv, ReadFile(dir / "four/sim.csv"));
  EXPECT_EQ(ReadFile(dir / "one/sim.svg"), ReadFile(dir / "four/sim.svg"));
  EXPECT_NE(one.out.find(" levels/s on 1 job;"), std::string::npos) << one.out;
  EXPECT_NE(four.out.find(" levels/s on 4 jobs;"), std::string::npos) << four.out;

  // A row per attempt: a lost battle is played again, so there may be more rows than levels.
  const auto rows = CsvRows(csv);
  ASSERT_GE(rows.size(), 51u);
  const size_t played = rows.size() - 1;
  size_t won = 0;
  for (size_t i = 1; i < rows.size(); ++i)
    won += rows[i].size() > 2 && rows[i][2] == "1" ? 1 : 0;
  EXPECT_EQ(won, 50u);
  EXPECT_NE(one.out.find("sim: " + std::to_string(played) + " levels played (50 won, " +
                         std::to_string(played - 50) + " lost)"),
            std::string::npos)
      << one.out;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"level", "template", "won", "reward", "units_at_end",
                                      "money_after", "in_a_row_k", "game_seconds", "frames"}));
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 9u) << i;
    EXPECT_GT(std::stoi(rows[i][8]), 0) << "row " << i;
  }
  EXPECT_EQ(rows.back()[0], "50");
  EXPECT_EQ(rows.back()[2], "1") << "the last level is won: the block ends with a win";
}

TEST_F(SimTest, TheFirstBlockIsTheNewGameThatRunPlays) {
  const ProgramResult sim = Sim("--levels 6 --block 6 --jobs 1 --seed 3", "sim");
  ASSERT_EQ(sim.status, 0) << sim.err;
  const ProgramResult run = Run("run --bot greedy --levels 6 --seed 3 --data-dir " +
                                (dir / "data").string() + " --content " + content.string());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = CsvRows(ReadFile(dir / "sim/sim.csv"));
  ASSERT_EQ(rows.size(), 7u);
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::string line = "level " + r[0] + (r[2] == "1" ? " won" : " lost") + ": template " +
                             r[1] + ", reward " + r[3] + ", units at the end " + r[4] + ", money " +
                             r[5] + "\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "is not in\n" << run.out;
  }
}

TEST_F(SimTest, TheIdleBotPlaysTheSameLevelsWithoutSteering) {
  // A level can be lost, and one that asks for steering stops a bot that never steers: the
  // first three the idle bot wins without.
  const ProgramResult greedy = Sim("--levels 3 --block 2 --bot greedy", "greedy");
  const ProgramResult idle = Sim("--levels 3 --block 2 --bot idle", "idle");
  ASSERT_EQ(greedy.status, 0) << greedy.err;
  ASSERT_EQ(idle.status, 0) << idle.err;
  const auto g = CsvRows(ReadFile(dir / "greedy/sim.csv"));
  const auto i = CsvRows(ReadFile(dir / "idle/sim.csv"));
  ASSERT_EQ(g.size(), 4u);
  ASSERT_EQ(i.size(), 4u);
  int differ = 0;
  long money = 0;
  for (size_t r = 1; r < g.size(); ++r) {
    EXPECT_EQ(g[r][1], i[r][1]) << "the hand-made levels come in order for both";
    differ += g[r][3] != i[r][3] ? 1 : 0;
    // The idle bot never spends and leaves the wheel's bonus, so its money grows by each
    // level's reward, across blocks too (the greedy bot buys upgrades and skins).
    money += std::stol(i[r][3]);
    EXPECT_EQ(std::stol(i[r][5]), money) << "row " << r;
  }
  EXPECT_GT(differ, 0) << "steering never changed a reward";
}

TEST_F(SimTest, ALevelLostAsOftenAsTriesAllowIsLeftForTheNext) {
  // The idle bot cannot win the fourth level; with one try each it plays every level once, in
  // order, and the block still ends; with two tries it plays a lost level twice.
  for (int tries : {1, 2}) {
    const std::string out = "tries" + std::to_string(tries);
    const ProgramResult r =
        Sim("--levels 6 --block 6 --jobs 1 --bot idle --tries " + std::to_string(tries), out);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = CsvRows(ReadFile(dir / out / "sim.csv"));
    std::map<int, std::string> outcomes;  // by level, one letter per attempt: w or l
    int lost = 0;
    for (size_t k = 1; k < rows.size(); ++k) {
      outcomes[std::stoi(rows[k][0])] += rows[k][2] == "1" ? 'w' : 'l';
      lost += rows[k][2] == "0" ? 1 : 0;
    }
    ASSERT_EQ(outcomes.size(), 6u) << "every level is played";
    for (const auto& [level, o] : outcomes) {
      EXPECT_LE(o.size(), size_t(tries)) << "level " << level;
      EXPECT_EQ(o.find('w'), o.back() == 'w' ? o.size() - 1 : std::string::npos)
          << "level " << level << " went on after it was won: " << o;
      if (o.back() == 'l') {
        EXPECT_EQ(o.size(), size_t(tries)) << "level " << level;
      }
    }
    EXPECT_GT(lost, 0) << "the idle bot won everything";
  }
}

TEST_F(SimTest, ThePlotIsSvgWithOnePathPerSeries) {
  const ProgramResult r = Sim("--levels 30 --block 10", "plot");
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t played = CsvRows(ReadFile(dir / "plot/sim.csv")).size() - 1;  // attempts
  ASSERT_GE(played, 30u);
  const Svg svg = ParseSvg(ReadFile(dir / "plot/sim.svg"));
  ASSERT_EQ(svg.error, "");
  EXPECT_EQ(svg.elements.at("svg"), 1);
  EXPECT_EQ(svg.elements.at("path"), 4);
  for (const char* series : {"money", "reward", "winrate", "inarowk"}) {
    ASSERT_TRUE(svg.paths.count(series)) << series;
    EXPECT_EQ(Points(svg.paths.at(series)), played) << series << ": a point per level played";
  }
  EXPECT_GE(svg.elements.at("line"), 8) << "two axes per panel";
  EXPECT_GE(svg.elements.at("text"), 4 + 4) << "a legend entry and a title per series";
}

// The workers' scratch folders go under TMPDIR, here the test's own.
class SimScratchTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    fs::create_directories(dir / "tmp");
  }
  std::string Program() const { return "TMPDIR=" + (dir / "tmp").string() + " " + FROSTLINE_BIN; }
};

TEST_F(SimScratchTest, TooManyLevelsAreRefusedBeforeAnythingIsMade) {
  const ProgramResult r = Run(
      "sim --levels 2147483647 --out " + (dir / "out").string() + " --content " + content.string(),
      {}, Program());
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("--levels"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1000000"), std::string::npos) << "the limit is named: " << r.err;
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(SimScratchTest, ABlockAsLongAsAnIntAllowsPlaysTheLevelsInOne) {
  const ProgramResult r = Run("sim --levels 2 --block 2147483647 --out " + (dir / "out").string() +
                                  " --content " + content.string(),
                              {}, Program());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(CsvRows(ReadFile(dir / "out/sim.csv")).back()[0], "2");
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// Stopped by a signal while its workers play: they are stopped too, and the scratch folder goes.
TEST_F(SimScratchTest, AStoppedSimulatorLeavesNoScratchFolder) {
  const fs::path script = dir / "stop.sh";
  std::ofstream(script) << Program() << " sim --levels 2000 --block 10 --jobs 2 --out "
                        << (dir / "out").string() << " --content " << content.string()
                        << " > /dev/null 2>&1 &\n"
                        << "sim=$!\n"
                        << "for i in $(seq 200); do [ -n \"$(ls " << (dir / "tmp").string()
                        << "/*/ 2>/dev/null)\" ] && break; sleep 0.05; done\n"
                        << "sleep 0.5\n"
                        << "kill -TERM $sim\n"
                        << "wait $sim\n"
                        << "echo $? > " << (dir / "status").string() << "\n";
  ASSERT_EQ(std::system(("bash " + script.string()).c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "status"), "143\n") << "ended by the signal it was sent";
  EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the scratch folder is left behind";
  EXPECT_FALSE(fs::exists(dir / "out" / "sim.csv"));
}

}  // namespace
