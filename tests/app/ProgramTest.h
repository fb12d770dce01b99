#pragma once
// Runs the real program as a person's script would: a fresh folder per test, the program's
// stdout, stderr and exit status, and the store it leaves read with SQLite itself.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace frostline::testing {

namespace fs = std::filesystem;

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cells of every line of a CSV file (no quoting: the simulator writes none), the header too.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream cellsIn(line);
    std::string cell;
    while (std::getline(cellsIn, cell, ','))
      cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The hand-made level templates the content ships: levels 1 to N play templates 0 to N-1.
inline size_t LevelTemplates(const fs::path& content) {
  const nlohmann::json scene = nlohmann::json::parse(ReadFile(content / "scene.json"));
  for (const auto& object : scene["objects"])
    for (const auto& c : object.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "SceneController") return c["allLevels"].size();
  return 0;
}

// Every key of the store with its SQLite type and value as text.
inline std::map<std::string, std::pair<std::string, std::string>> StoreRows(const fs::path& file) {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {
        reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
        reinterpret_cast<const char*>(sqlite3_column_text(st, 2))};
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("fl_app_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps runs apart that share a machine (several checkouts testing at once).
    dir = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // CTest gives the content folder; run by hand, the program finds the source tree's own.
    const char* given = std::getenv("FROSTLINE_CONTENT");
    content = given ? fs::path(given) : fs::path(FROSTLINE_SOURCE_CONTENT);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `args` as a shell would split them, run from `cwd` (default: the test's folder).
  ProgramResult Run(const std::string& args, const fs::path& cwd = {},
                    const std::string& program = FROSTLINE_BIN) {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "cd '" + (cwd.empty() ? dir : cwd).string() + "' && " + program + " " +
                            args + " >" + out.string() + " 2>" + err.string();
    ProgramResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }

  fs::path dir;
  fs::path content;
};

}  // namespace frostline::testing
