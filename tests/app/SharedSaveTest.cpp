// Programs that share a save: a second game on a folder another game plays on is refused and the
// first one's progress only ever rises; a save another program holds locked past the end of a run
// is waited for, then kept beside the save, and the next start merges it in; nothing is lost.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;
using Clock = std::chrono::steady_clock;

// The program with `args`, its stdout and stderr going to `out`; returns its process id.
pid_t Start(const std::vector<std::string>& args, const fs::path& out) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(FROSTLINE_BIN)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(FROSTLINE_BIN, argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A started program that is killed and reaped when the test leaves before it has waited for it:
// a failed check must not leave a long run playing for hours behind it.
class Started {
 public:
  explicit Started(pid_t pid) : pid_(pid) {}
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }
  pid_t pid() const { return pid_; }
  // Waits for it to end by itself; its exit status, -1 when something ended it.
  int Wait() { return ::Wait(std::exchange(pid_, -1)); }
  // Ends it now; whether the signal went out.
  bool Kill() {
    const bool sent = kill(pid_, SIGKILL) == 0;
    Wait();
    return sent;
  }

 private:
  pid_t pid_;
};

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The saved Level as another program reads it right now; 0 while there is none.
int SavedLevel(const fs::path& file) {
  sqlite3* db = nullptr;
  int level = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Level'", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      level = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return level;
}

// Another program's write lock on the save, as the sqlite3 tool holding BEGIN EXCLUSIVE would.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~WriteLock() { Release(); }
  void Release() {
    if (db_) sqlite3_close(db_);  // rolls back and lets go
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SharedSaveTest : public ProgramTest {
 protected:
  std::string Levels(const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("level ", 0) == 0) lines += line + '\n';
    return lines;
  }
};

TEST_F(SharedSaveTest, ASecondGameOnTheFolderIsRefusedAndTheFirstsLevelOnlyRises) {
  const fs::path data = dir / "data", file = data / "prefs.sqlite";
  Started first(Start({"run", "--bot", "greedy", "--levels", "100000", "--data-dir", data.string()},
                      dir / "first.txt"));
  ASSERT_GT(first.pid(), 0);
  ASSERT_TRUE(WaitFor([&] { return SavedLevel(file) >= 3; }, std::chrono::seconds(30)));

  std::atomic<bool> watching = true;
  std::vector<int> seen;
  std::thread watcher([&] {
    while (watching) {
      seen.push_back(SavedLevel(file));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const std::string refusal = "frostline: the save in '" + data.string() +
                              "' is in use by another game (process " +
                              std::to_string(first.pid()) + "); not starting a second game on it\n";
  for (int attempt = 0; attempt < 5; ++attempt) {
    const ProgramResult second = Run("run --bot greedy --levels 3 --data-dir " + data.string());
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_EQ(second.err, refusal);
    EXPECT_EQ(Levels(second.out), "") << "it played nothing";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  watching = false;
  watcher.join();
  ASSERT_TRUE(first.Kill());

  ASSERT_FALSE(seen.empty());
  for (std::size_t i = 1; i < seen.size(); ++i)
    ASSERT_GE(seen[i], seen[i - 1]) << "the saved level went back at sample " << i;
  EXPECT_GT(seen.back(), seen.front()) << "the first game played on meanwhile";

  // Its lock died with it: the next game plays on from where it was.
  const int left = SavedLevel(file);
  const ProgramResult next = Run("run --bot greedy --levels 1 --data-dir " + data.string());
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(SavedLevel(file), left + 1);
}

// A run that ends while another program holds the save: it says it waits, waits out the stated
// ten seconds, keeps what it saved beside the save, and the next start merges it in. Both end
// exactly where the same runs end on a save nobody locks.
TEST_F(SharedSaveTest, ASaveLockedPastTheEndOfARunIsKeptAsideAndMergedByTheNextStart) {
  const fs::path data = dir / "data", file = data / "prefs.sqlite";
  const fs::path free = dir / "free";
  for (const fs::path& d : {data, free})
    ASSERT_EQ(Run("run --bot greedy --levels 2 --data-dir " + d.string()).status, 0);
  const ProgramResult undisturbed = Run("run --bot greedy --levels 3 --data-dir " + free.string());
  ASSERT_EQ(Run("run --frames 1 --data-dir " + free.string()).status, 0);
  const auto before = StoreRows(file);

  WriteLock lock(file);
  const ProgramResult locked = Run("run --bot greedy --levels 3 --data-dir " + data.string());
  ASSERT_EQ(locked.status, 0) << locked.err;
  EXPECT_EQ(Levels(locked.out), Levels(undisturbed.out));
  EXPECT_NE(locked.err.find("is locked by another program; waiting up to 10.0 s to save"),
            std::string::npos)
      << locked.err;
  EXPECT_NE(locked.err.find("kept them in '" + file.string() +
                            ".unsaved', which the next start merges in"),
            std::string::npos)
      << locked.err;
  EXPECT_EQ(locked.err.find("never reached"), std::string::npos) << locked.err;
  EXPECT_EQ(StoreRows(file), before) << "nothing reached the locked file";
  lock.Release();

  const ProgramResult next = Run("run --frames 1 --data-dir " + data.string());
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("keys that the last run could not save into '" + file.string()),
            std::string::npos)
      << next.err;
  EXPECT_EQ(StoreRows(file), StoreRows(free / "prefs.sqlite"));
  EXPECT_FALSE(fs::exists(file.string() + ".unsaved"));
}

// A lock let go a moment after the run ended (a backup tool finishing) costs a short wait and
// the save lands in the file itself.
TEST_F(SharedSaveTest, ALockLetGoWhileTheRunWaitsAtItsEndIsWaitedForAndTheSaveLands) {
  const fs::path data = dir / "data", file = data / "prefs.sqlite";
  const fs::path free = dir / "free";
  for (const fs::path& d : {data, free})
    ASSERT_EQ(Run("run --bot greedy --levels 2 --data-dir " + d.string()).status, 0);
  ASSERT_EQ(Run("run --bot greedy --levels 3 --data-dir " + free.string()).status, 0);

  WriteLock lock(file);
  const fs::path out = dir / "locked.txt";
  Started game(
      Start({"run", "--bot", "greedy", "--levels", "3", "--data-dir", data.string()}, out));
  ASSERT_TRUE(WaitFor([&] { return ReadFile(out).find("waiting up to") != std::string::npos; },
                      std::chrono::seconds(30)));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  lock.Release();
  EXPECT_EQ(game.Wait(), 0);
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("saved to '" + file.string() + "' after waiting"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(file.string() + ".unsaved"));
  EXPECT_EQ(StoreRows(file), StoreRows(free / "prefs.sqlite"));
}

}  // namespace
