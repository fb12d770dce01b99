// `frostline sim`: the levels are cut into blocks that worker processes play side by side, and
// the files come out the same whatever the number of workers.
#include <expat.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

// The elements of an XML document in order, each with its attributes, its text and the class of
// the group it is in; counted by name, with the `d` of every path by its id. No elements when
// expat finds the document malformed.
struct Element {
  std::string name, text, group;
  std::map<std::string, std::string> attrs;
  double Number(const std::string& attr) const { return std::stod(attrs.at(attr)); }
};
struct Svg {
  std::vector<Element> all;
  std::map<std::string, int> elements;
  std::map<std::string, std::string> paths;
  std::string error;
  std::vector<std::string> groups;  // while parsing: the classes of the open groups
  std::vector<size_t> open;         // while parsing: the open elements
};
Svg ParseSvg(const std::string& text) {
  Svg svg;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &svg);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attrs) {
        Svg& s = *static_cast<Svg*>(data);
        ++s.elements[name];
        Element e{name, "", s.groups.empty() ? "" : s.groups.back(), {}};
        for (int i = 0; attrs[i]; i += 2)
          e.attrs[attrs[i]] = attrs[i + 1];
        if (e.name == "path") s.paths[e.attrs["id"]] = e.attrs["d"];
        if (e.name == "g") s.groups.push_back(e.attrs["class"]);
        s.open.push_back(s.all.size());
        s.all.push_back(e);
      },
      [](void* data, const XML_Char* name) {
        Svg& s = *static_cast<Svg*>(data);
        if (std::string(name) == "g") s.groups.pop_back();
        s.open.pop_back();
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chars, int len) {
    Svg& s = *static_cast<Svg*>(data);
    if (!s.open.empty()) s.all[s.open.back()].text.append(chars, size_t(len));
  });
  if (XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_ERROR) {
    svg.error = XML_ErrorString(XML_GetErrorCode(parser));
    svg.elements.clear();
    svg.all.clear();
  }
  XML_ParserFree(parser);
  return svg;
}

// The points of a path's `d` ("M1 2 L3 4 ..."), x and y.
std::vector<std::pair<double, double>> PathPoints(const std::string& d) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in(d);
  for (std::string cmd; in >> cmd;) {
    double y = 0;
    in >> y;
    points.push_back({std::stod(cmd.substr(1)), y});
  }
  return points;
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
  EXPECT_NE(one.out.find(" tries/s on 1 job;"), std::string::npos) << one.out;
  EXPECT_NE(four.out.find(" tries/s on 4 jobs;"), std::string::npos) << four.out;

  // A row per attempt: a lost battle is played again, so there may be more rows than levels.
  const auto rows = CsvRows(csv);
  ASSERT_GE(rows.size(), 51u);
  const size_t played = rows.size() - 1;
  size_t won = 0;
  for (size_t i = 1; i < rows.size(); ++i)
    won += rows[i].size() > 3 && rows[i][3] == "1" ? 1 : 0;
  EXPECT_EQ(won, 50u);
  EXPECT_NE(
      one.out.find("sim: 50 levels in " + std::to_string(played) + " tries (50 won at the end, " +
                   std::to_string(played - 50) + " tries lost)"),
      std::string::npos)
      << one.out;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"level", "try", "template", "won", "reward", "units_at_end",
                                      "money_after", "in_a_row_k", "game_seconds", "frames", "bot",
                                      "next_price", "left_to_buy"}));
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 13u) << i;
    EXPECT_EQ(rows[i][10], "greedy") << "the bot of a sim given none";
    EXPECT_GT(std::stoi(rows[i][9]), 0) << "row " << i;
    // Tries count from 1 on each level, one more on each row of the same level.
    const bool again = i > 1 && rows[i][0] == rows[i - 1][0];
    EXPECT_EQ(std::stoi(rows[i][1]), again ? std::stoi(rows[i - 1][1]) + 1 : 1) << "row " << i;
  }
  EXPECT_EQ(rows.back()[0], "50");
  EXPECT_EQ(rows.back()[3], "1") << "the last level is won: the block ends with a win";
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
    const std::string line = "level " + r[0] + (r[3] == "1" ? " won" : " lost") + ": template " +
                             r[2] + ", reward " + r[4] + ", units at the end " + r[5] + ", money " +
                             r[6] + "\n";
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
    EXPECT_EQ(g[r][2], i[r][2]) << "the hand-made levels come in order for both";
    differ += g[r][4] != i[r][4] ? 1 : 0;
    // The idle bot never spends and leaves the wheel's bonus, so its money grows by each
    // level's reward, across blocks too (the greedy bot buys upgrades and skins).
    money += std::stol(i[r][4]);
    EXPECT_EQ(std::stol(i[r][6]), money) << "row " << r;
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
      outcomes[std::stoi(rows[k][0])] += rows[k][3] == "1" ? 'w' : 'l';
      lost += rows[k][3] == "0" ? 1 : 0;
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
    // The money is what the last try left.
    const int tried = int(rows.size()) - 1, won = tried - lost;
    EXPECT_NE(r.out.find("sim: 6 levels in " + std::to_string(tried) + " tries (" +
                         std::to_string(won) + " won at the end, " + std::to_string(lost) +
                         " tries lost), money " + rows.back()[6] + ", in "),
              std::string::npos)
        << r.out;
  }
}

TEST_F(SimTest, ThePlotIsSvgWithOnePathPerSeriesAndBot) {
  const ProgramResult r = Sim("--levels 30 --block 10 --bot greedy,casual", "plot");
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, size_t> played;  // tries, by bot
  for (const auto& row : CsvRows(ReadFile(dir / "plot/sim.csv")))
    if (row.size() > 10 && row[0] != "level") ++played[row[10]];
  ASSERT_EQ(played.size(), 2u);
  ASSERT_GE(played["greedy"], 30u);
  ASSERT_GE(played["casual"], 30u);
  const Svg svg = ParseSvg(ReadFile(dir / "plot/sim.svg"));
  ASSERT_EQ(svg.error, "");
  EXPECT_EQ(svg.elements.at("svg"), 1);
  EXPECT_EQ(svg.elements.at("path"), 5 * 2) << "four curves over the levels and one dashed";
  for (const char* bot : {"greedy", "casual"})
    for (const char* series : {"money", "reward", "winrate", "inarowk"}) {
      const std::string id = std::string(series) + "-" + bot;
      ASSERT_TRUE(svg.paths.count(id)) << id;
      EXPECT_EQ(Points(svg.paths.at(id)), played[bot]) << id << ": a point per level played";
    }
  // Three bands (1-3, 4-10, 11-30), a bar for each bot in each.
  EXPECT_EQ(svg.elements.at("rect"), 1 + 2 + 3 * 2) << "the background, a swatch per bot, bars";
  EXPECT_GE(svg.elements.at("line"), 10) << "two axes per panel";
  EXPECT_GE(svg.elements.at("text"), 4 + 5) << "the legend's entries and a heading per panel";
}

TEST_F(SimTest, EveryBotGivenPlaysTheSameLevelsAndTheBarsAreTheirShareOfTriesWon) {
  const ProgramResult r = Sim("--levels 12 --block 12 --bot idle,greedy", "bots");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sim: idle bot: 12 levels in 12 tries (3 won at the end, 9 tries lost)"),
            std::string::npos)
      << "the idle bot gets one try a level by default: " << r.out;
  EXPECT_NE(r.out.find("; greedy bot: "), std::string::npos) << r.out;
  std::map<std::string, std::vector<std::string>> templates;  // by bot, in level order
  std::map<std::string, std::pair<int, int>> bandOf410;       // won and tries on levels 4-10
  for (const auto& row : CsvRows(ReadFile(dir / "bots/sim.csv"))) {
    if (row[0] == "level") continue;
    ASSERT_EQ(row.size(), 13u);
    if (row[1] == "1") templates[row[10]].push_back(row[2]);
    const int level = std::stoi(row[0]);
    if (level >= 4 && level <= 10) {
      bandOf410[row[10]].first += row[3] == "1" ? 1 : 0;
      ++bandOf410[row[10]].second;
    }
    // What is left to buy is never negative, and the cheapest upgrade is 100 at the least.
    EXPECT_GE(std::stol(row[12]), 0);
    EXPECT_TRUE(row[11] == "0" || std::stoi(row[11]) >= 100) << row[11];
  }
  EXPECT_EQ(templates["idle"], templates["greedy"]) << "the hand-made levels, in order, for both";
  const Svg svg = ParseSvg(ReadFile(dir / "bots/sim.svg"));
  ASSERT_EQ(svg.error, "");
  for (const char* bot : {"idle", "greedy"}) {
    const Element* bar = nullptr;
    for (const Element& e : svg.all)
      if (e.name == "rect" && e.attrs.count("id") &&
          e.attrs.at("id") == std::string("band-") + bot + "-4")
        bar = &e;
    ASSERT_NE(bar, nullptr) << bot;
    const auto [won, tries] = bandOf410[bot];
    ASSERT_GT(tries, 0);
    // The bar's height against the full height of a share of 1, the panel's y axis.
    double full = 0;
    for (const Element& e : svg.all)
      if (e.name == "line" && e.attrs.count("class") && e.attrs.at("class") == "yaxis" &&
          e.Number("y1") < bar->Number("y") + bar->Number("height") &&
          e.Number("y2") >= bar->Number("y") + bar->Number("height") - 0.2)
        full = e.Number("y2") - e.Number("y1");
    ASSERT_GT(full, 0);
    EXPECT_NEAR(bar->Number("height") / full, double(won) / tries, 0.01) << bot;
  }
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

// The x axis counts levels: the tries of a level stand over its number, the ticks are level
// numbers, a dashed line stands between the last level of a block and the first of the next and
// the legend names those lines, and no text lies on a panel's plot.
TEST_F(SimTest, ThePlotCountsLevelsAlongItsAxis) {
  // The idle bot loses from level 4 on: two tries there, so there are more rows than levels.
  const ProgramResult r = Sim("--levels 12 --block 4 --bot idle --tries 2", "levels");
  ASSERT_EQ(r.status, 0) << r.err;
  // Blocks after the first start from a save made for them: nothing in it is missing.
  EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
  const auto rows = CsvRows(ReadFile(dir / "levels/sim.csv"));
  ASSERT_GT(rows.size() - 1, 12u) << "no level was tried twice";
  const Svg svg = ParseSvg(ReadFile(dir / "levels/sim.svg"));
  ASSERT_EQ(svg.error, "");

  struct Panel {
    double left, right, top, bottom;
  };
  std::vector<Panel> panels;
  for (const Element& e : svg.all)
    if (e.name == "line" && e.attrs.count("class") && e.attrs.at("class") == "yaxis")
      panels.push_back({e.Number("x1"), 0, e.Number("y1"), e.Number("y2")});
  size_t axis = 0;
  for (const Element& e : svg.all)
    if (e.name == "line" && e.attrs.count("class") && e.attrs.at("class") == "xaxis" &&
        axis < panels.size())
      panels[axis++].right = e.Number("x2");
  ASSERT_EQ(panels.size(), 5u);
  ASSERT_EQ(axis, 5u);
  const Panel& p = panels[0];
  // Level 1 at the left end of the axis, level 12 at the right.
  const auto at = [&](double level) { return p.left + (level - 1) / 11 * (p.right - p.left); };

  std::vector<int> ticks;
  for (const Element& e : svg.all)
    if (e.name == "text" && e.attrs.count("class") && e.attrs.at("class") == "level" &&
        e.group == "panel") {
      const int level = std::stoi(e.text);
      ticks.push_back(level);
      EXPECT_NEAR(e.Number("x"), at(level), 0.11) << "tick " << level;
    }
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(*std::min_element(ticks.begin(), ticks.end()), 1);
  EXPECT_LE(*std::max_element(ticks.begin(), ticks.end()), 12);
  EXPECT_GE(ticks.size(), 4u * 3) << "a few level numbers under every panel over the levels";

  for (const std::string series : {"money", "reward", "winrate", "inarowk"}) {
    const auto points = PathPoints(svg.paths.at(series + "-idle"));
    ASSERT_EQ(points.size(), rows.size() - 1) << series << ": a point per try";
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_NEAR(points[i].first, at(std::stoi(rows[i + 1][0])), 0.11)
          << series << ", row " << i + 1 << " (level " << rows[i + 1][0] << ")";
  }

  // Blocks start at levels 5 and 9: a line before each in every panel, and one in the legend.
  std::vector<double> blockLines;
  int legendBlockLines = 0;
  std::string legendText;
  for (const Element& e : svg.all) {
    const bool block = e.name == "line" && e.attrs.count("class") && e.attrs.at("class") == "block";
    if (block && e.group == "panel") blockLines.push_back(e.Number("x1"));
    if (block && e.group == "legend") ++legendBlockLines;
    if (e.name == "text" && e.group == "legend") legendText += e.text + "\n";
  }
  ASSERT_EQ(blockLines.size(), 2u * 4);
  for (size_t i = 0; i < blockLines.size(); ++i)
    EXPECT_NEAR(blockLines[i], at(i % 2 == 0 ? 4.5 : 8.5), 0.11) << "block line " << i;
  EXPECT_EQ(legendBlockLines, 1);
  EXPECT_NE(legendText.find("block (4 levels)"), std::string::npos) << legendText;

  // No text on a plot: headings go above the panels, numbers beside and below them.
  for (const Element& e : svg.all) {
    if (e.name != "text") continue;
    for (const Panel& panel : panels)
      EXPECT_FALSE(e.Number("x") > panel.left && e.Number("x") < panel.right &&
                   e.Number("y") > panel.top && e.Number("y") < panel.bottom)
          << "\"" << e.text << "\" at " << e.attrs.at("x") << ", " << e.attrs.at("y");
  }
}

}  // namespace
