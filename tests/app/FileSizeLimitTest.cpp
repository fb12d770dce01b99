// A file-size limit (ulimit -f) on the game: its writes fail rather than the kernel stopping it,
// so it plays to the end and exits by itself, and the outbox holds only whole lines and says once
// that it cannot write. (The save cannot even be made under so small a limit: the game says so
// and plays on unsaved.)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

// Far less than the outbox and the save need for twenty levels.
constexpr rlim_t kLimitBytes = 8 * 1024;

TEST(FileSizeLimitTest, WritesPastTheLimitFailAndTheGamePlaysToTheEnd) {
  const fs::path data = fs::temp_directory_path() / ("fl_app_fsize_" + std::to_string(getpid()));
  fs::remove_all(data);
  const fs::path out = data.string() + ".out", err = data.string() + ".err";
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    const rlimit limit{kLimitBytes, kLimitBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    execl(FROSTLINE_BIN, FROSTLINE_BIN, "run", "--bot", "greedy", "--levels", "20", "--data-dir",
          data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_FALSE(WIFSIGNALED(status)) << "stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("level 20 won"), std::string::npos) << text;
  const std::string problems = ReadFile(err);
  std::size_t warnings = 0;
  for (std::size_t at = 0;
       (at = problems.find("Warning: outbox: cannot write", at)) != std::string::npos; ++at)
    ++warnings;
  EXPECT_EQ(warnings, 1u) << problems;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data / "outbox")) {
    ++files;
    const std::string lines = ReadFile(entry.path());
    EXPECT_LE(lines.size(), kLimitBytes);
    ASSERT_TRUE(lines.empty() || lines.back() == '\n') << entry.path() << " ends mid-line";
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded())
          << entry.path() << ": " << line;
  }
  EXPECT_GT(files, 0);
  fs::remove_all(data);
  fs::remove(out);
  fs::remove(err);
}

}  // namespace
