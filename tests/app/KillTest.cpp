// The save store survives the program being killed at any moment: a bot plays on and on, and is
// killed with SIGKILL after a random time, over and over, each run going on from the last one's
// save. After every kill the store opens intact, nothing is ever set aside as damaged, and the
// saved level never goes back.
//
// FROSTLINE_KILLS sets the number of kills (200 by default, some fifteen to forty seconds here;
// scripts/sanitize.sh asks for fewer, the sanitizers' game being several times slower).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultKills = 200;

struct Opened {
  std::string integrity;
  int level = 0;  // 0: no game saved yet
};

// Opens the store as the next start of the game would (settling what the killed one left).
Opened Open(const fs::path& file) {
  Opened result;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result.integrity = sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  else
    result.integrity = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Level'", -1, &stmt, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result.level = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

pid_t StartGame(const fs::path& data, const char* levels) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(FROSTLINE_BIN, FROSTLINE_BIN, "run", "--bot", "greedy", "--levels", levels, "--data-dir",
          data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// How long this build takes, here and now, to boot and play three levels; kills fall anywhere
// in one and a half times that, so they hit the boot, the play and the saves alike, on a fast
// machine, a busy one or under the sanitizers.
// The fastest of three runs, so a moment when other tests crowd the machine does not stretch
// every kill after it.
int LongestLifeMs(const fs::path& scratch) {
  auto fastest = std::chrono::steady_clock::duration::max();
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t game = StartGame(scratch, "3");
    int status = 0;
    waitpid(game, &status, 0);
    fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    fs::remove_all(scratch);
  }
  return 3 * int(std::chrono::duration_cast<std::chrono::milliseconds>(fastest).count()) / 2 + 1;
}

TEST(KillTest, KilledAtRandomMomentsTheStoreOpensIntactAndTheLevelNeverGoesBack) {
  const char* env = std::getenv("FROSTLINE_KILLS");
  const int kills = env ? std::atoi(env) : kDefaultKills;
  const fs::path data = fs::temp_directory_path() / ("frostline-kill-" + std::to_string(getpid()));
  fs::remove_all(data);
  std::mt19937 random(20261224u);
  std::uniform_int_distribution<int> lifeMs(0, LongestLifeMs(data.string() + "-calibration"));

  int level = 0;
  int advances = 0;
  for (int i = 0; i < kills; ++i) {
    const pid_t game = StartGame(data, "100000");
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    ASSERT_EQ(kill(game, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << i << " ended by itself, status " << status;

    if (!fs::exists(data / "prefs.sqlite")) continue;  // killed before the store was made
    const Opened opened = Open(data / "prefs.sqlite");
    ASSERT_EQ(opened.integrity, "ok") << "after kill " << i;
    ASSERT_GE(opened.level, level) << "after kill " << i << " the saved level went back";
    advances += opened.level > level ? 1 : 0;
    level = opened.level;
  }
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
        << entry.path() << ": the store found damage after a kill";
  // Most kills fall in the middle of play, so progress was saved between them.
  EXPECT_GT(advances, kills / 8) << "reached level " << level;
  fs::remove_all(data);
}

}  // namespace
