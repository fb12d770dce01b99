// The outbox file on a disk that fills up and frees again, and its rotation.
//
// The full disk is the kernel's own file-size limit (RLIMIT_FSIZE) in a forked child: it needs
// no privileges or mounts, so it runs on every CI machine, and the kernel does what a full disk
// does to us — a write that stops part-way, then writes that fail — until the limit is raised
// again, when space "returns". (A loop-mounted tmpfs would need root and a mount namespace.)
#include "engine/sdk/OutboxWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/sdk/OutboxLines.h"

namespace fl::sdk {
namespace {

namespace fs = std::filesystem;

nlohmann::ordered_json Call(int n) {
  return {{"call", "reportEvent"}, {"n", n}, {"padding", std::string(60, 'x')}};
}

// Every line of `file` as text; whole lines end with a newline, so a torn last one shows.
std::vector<std::string> RawLines(const fs::path& file, bool* endsWithNewline) {
  std::ifstream in(file, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  *endsWithNewline = all.empty() || all.back() == '\n';
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(all.substr(start, end - start));
  if (start < all.size()) lines.push_back(all.substr(start));
  return lines;
}

std::vector<int> Numbers(const fs::path& file) {
  std::vector<int> numbers;
  for (const auto& line : test::ReadLines(file))
    numbers.push_back(line["n"].get<int>());
  return numbers;
}

// Runs `body` in a forked child with the outbox at `folder`, and gives back the lines the child
// logged (with their type). `body` gets the writer and a way to fill the disk: Full(n) leaves
// room for n more bytes, Full(-1) gives all the room back.
std::vector<std::string> WithADiskThatFills(
    const fs::path& folder,
    const std::function<void(OutboxWriter&, const std::function<void(long)>&)>& body) {
  const fs::path logFile = folder / "log.txt";
  const pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    // Past the limit the kernel would stop the process; we want the failing write instead.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> log;
    Log::AddListener([&](const std::string& m, const std::string&, LogType type) {
      log.push_back(std::string(LogTypeName(type)) + ": " + m);
    });
    {
      OutboxWriter outbox(folder, "statistics.jsonl");
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      body(outbox, [&](long room) {
        const rlimit full{room < 0 ? limit.rlim_cur : fs::file_size(outbox.File()) + room,
                          limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
      });
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::ofstream out(logFile);
    for (const std::string& line : log)
      out << line << '\n';
    out.close();
    _exit(out ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  bool unused = false;
  return RawLines(logFile, &unused);
}

TEST(OutboxWriterTest, AFullDiskLeavesWholeLinesIsReportedOnceAndWritingResumes) {
  const fs::path folder = test::FreshFolder();
  const auto log = WithADiskThatFills(folder, [](OutboxWriter& outbox, const auto& full) {
    for (int n = 1; n <= 3; ++n)
      outbox.Write(Call(n));
    full(40);  // room for half a line more
    for (int n = 4; n <= 8; ++n)
      outbox.Write(Call(n));
    full(-1);
    for (int n = 9; n <= 10; ++n)
      outbox.Write(Call(n));
  });

  const fs::path file = folder / "outbox" / "statistics.jsonl";
  bool whole = false;
  const auto raw = RawLines(file, &whole);
  EXPECT_TRUE(whole) << "the last line is torn: " << (raw.empty() ? "" : raw.back());
  EXPECT_EQ(Numbers(file), (std::vector<int>{1, 2, 3, 9, 10}));

  ASSERT_EQ(log.size(), 2u) << "one line when writing fails, one when it works again";
  EXPECT_EQ(log[0].rfind("Warning: ", 0), 0u) << log[0];
  EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
  EXPECT_NE(log[1].find(file.string()), std::string::npos) << log[1];
  EXPECT_NE(log[1].find("5 calls"), std::string::npos) << "how many calls were lost: " << log[1];
  fs::remove_all(folder);
}

// Short calls fit where long ones no longer do: the disk is still full, and one warning says so.
TEST(OutboxWriterTest, ANearlyFullDiskThatTakesShortLinesIsStillOneEpisode) {
  const fs::path folder = test::FreshFolder();
  const nlohmann::ordered_json shortCall = {{"n", 0}};
  const auto log = WithADiskThatFills(folder, [&](OutboxWriter& outbox, const auto& full) {
    outbox.Write(Call(1));
    full(int(shortCall.dump().size() + 1) * 2 + 4);  // two short lines, not one long one
    for (int round = 0; round < 3; ++round) {
      outbox.Write(Call(2 + round));
      outbox.Write(shortCall);
    }
    full(-1);
    outbox.Write(Call(5));
    outbox.Write(Call(6));
  });

  const fs::path file = folder / "outbox" / "statistics.jsonl";
  EXPECT_EQ(Numbers(file), (std::vector<int>{1, 0, 0, 5, 6}));
  ASSERT_EQ(log.size(), 2u) << "one line when writing fails, one when it works again";
  EXPECT_EQ(log[0].rfind("Warning: ", 0), 0u) << log[0];
  EXPECT_NE(log[1].find("works again; 4 calls"), std::string::npos) << log[1];
  fs::remove_all(folder);
}

TEST(OutboxWriterTest, AFolderThatCannotBeMadeYetIsTriedAgainAtTheNextCall) {
  const fs::path folder = test::FreshFolder();
  fs::create_directories(folder);
  std::ofstream(folder / "outbox") << "a file where the folder should be";
  std::vector<std::string> warnings;
  const int token = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  {
    OutboxWriter outbox(folder, "statistics.jsonl");
    outbox.Write(Call(1));
    outbox.Write(Call(2));
    fs::remove(folder / "outbox");
    outbox.Write(Call(3));
  }
  Log::RemoveListener(token);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(Numbers(folder / "outbox" / "statistics.jsonl"), std::vector<int>{3});
  fs::remove_all(folder);
}

TEST(OutboxWriterTest, RotationKeepsTheCurrentNameAndAStatedNumberOfOlderFiles) {
  const fs::path folder = test::FreshFolder();
  const std::size_t lineBytes = Call(40).dump().size() + 1;
  const OutboxWriter::Limits limits{4 * lineBytes + 10, 2};
  {
    OutboxWriter outbox(folder, "statistics.jsonl", limits);
    for (int n = 1; n <= 40; ++n)
      outbox.Write(Call(n));
  }
  const fs::path current = folder / "outbox" / "statistics.jsonl";
  const fs::path first = folder / "outbox" / "statistics.jsonl.1";
  const fs::path second = folder / "outbox" / "statistics.jsonl.2";
  EXPECT_FALSE(fs::exists(folder / "outbox" / "statistics.jsonl.3"));
  // Newest last: the files, oldest first, hold one unbroken run of calls that ends with the last.
  std::vector<int> kept;
  for (const fs::path& file : {second, first, current}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_LE(fs::file_size(file), limits.rotateBytes) << file;
    for (int n : Numbers(file))
      kept.push_back(n);
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), 40);
  for (std::size_t i = 1; i < kept.size(); ++i)
    EXPECT_EQ(kept[i], kept[i - 1] + 1);
  EXPECT_GE(kept.size(), 2 * 4 + 1u) << "two full older files and the current one";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace fl::sdk
