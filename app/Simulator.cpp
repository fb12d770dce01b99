#include "app/Simulator.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ProgressLine.h"
#include "app/SimBlock.h"
#include "app/SimPlot.h"
#include "app/StopSignals.h"
#include "app/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWinRateWindow = 50;

// A block being played by a worker process: job k is block k mod B of bot k / B (B: the blocks of
// one bot).
struct Worker {
  int job = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // the part of a line not complete yet
};

int ExitStatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  return 1;  // killed by a signal
}

bool WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return bool(out);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Simulator::Simulator(SimOptions options) : options_(std::move(options)) {
  if (options_.jobs <= 0) options_.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
}

int Simulator::Run() {
  const auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  fs::create_directories(options_.out, ec);
  if (!fs::is_directory(options_.out)) {
    std::cerr << "frostline sim: cannot create the folder " << options_.out.string() << '\n';
    return 1;
  }
  StopSignals stop;
  std::vector<std::vector<SimRow>> rows;
  int status = PlayBlocks(stop, rows);
  if (StopSignals::received() != 0) {
    stop.Raise();  // the workers are stopped and the scratch folder is gone: as the signal would
    return 1;
  }
  if (status == 0) status = WriteResults(rows, start);
  return status;
}

int Simulator::PlayBlocks(const StopSignals& stop, std::vector<std::vector<SimRow>>& rows) {
  // The outside services' stand-ins write an outbox: each block gets a throwaway folder.
  const std::optional<TempFolder> scratch = TempFolder::Make("frostline-sim");
  if (!scratch) {
    std::cerr << "frostline sim: cannot make a temporary folder\n";
    return 1;
  }
  const int block = options_.block;
  // In 64 bits: a block may be as long as an int allows.
  const auto lastOf = [&](int index) {
    return int(std::min<int64_t>(options_.levels, (int64_t(index) + 1) * block));
  };
  const int blocks = int((int64_t(options_.levels) + block - 1) / block);
  const int jobs = blocks * int(options_.bots.size());
  rows.assign(size_t(jobs), {});
  std::vector<Worker> workers;
  ProgressLine progress("level");
  // Levels the blocks are done with: won, or lost at their last try.
  long levelsDone = 0;
  int next = 0, status = 0;
  bool stopping = false;
  std::cout.flush();
  std::cerr.flush();
  while (next < jobs || !workers.empty()) {
    // Keep `jobs` workers busy while blocks are left and nothing failed or stopped the run.
    while (status == 0 && StopSignals::received() == 0 && next < jobs &&
           int(workers.size()) < options_.jobs) {
      int pipeFds[2];
      if (pipe(pipeFds) != 0) {
        std::cerr << "frostline sim: cannot start a worker (pipe)\n";
        status = 1;
        break;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::cerr << "frostline sim: cannot start a worker (fork)\n";
        status = 1;
        break;
      }
      if (pid == 0) {
        stop.Restore();
        close(pipeFds[0]);
        for (const Worker& w : workers)
          close(w.fd);
        SimBlock play(options_, options_.bots[size_t(next / blocks)], next % blocks);
        const int code = play.Play(scratch->path() / ("job-" + std::to_string(next)), pipeFds[1]);
        close(pipeFds[1]);
        std::cout.flush();
        std::cerr.flush();
        _exit(code);
      }
      close(pipeFds[1]);
      workers.push_back({next, pid, pipeFds[0], {}});
      ++next;
    }
    if (workers.empty()) break;
    if (StopSignals::received() != 0 && !stopping) {
      // Stopped: the workers are told to stop too, and waited for below as they end.
      stopping = true;
      for (const Worker& w : workers)
        kill(w.pid, SIGTERM);
    }

    std::vector<pollfd> fds;
    for (const Worker& w : workers)
      fds.push_back({w.fd, POLLIN, 0});
    if (ppoll(fds.data(), fds.size(), nullptr, &stop.waitMask()) < 0) {
      if (errno == EINTR) continue;  // a stop signal: seen at the top of the loop
      // Nothing can be waited for any more: the workers are stopped rather than polled for ever.
      progress.Clear();
      std::cerr << "frostline sim: cannot wait for the workers\n";
      for (const Worker& w : workers) {
        kill(w.pid, SIGTERM);
        close(w.fd);
        waitpid(w.pid, nullptr, 0);
      }
      return 1;
    }
    for (size_t i = workers.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[i];
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.pending.append(buffer, size_t(n));
        size_t end;
        while ((end = w.pending.find('\n')) != std::string::npos) {
          const std::optional<SimRow> row =
              SimRow::FromCsv(std::string_view(w.pending).substr(0, end));
          if (row) {
            rows[size_t(w.job)].push_back(*row);
            levelsDone += options_.LeavesLevel(row->bot, row->won, row->attempt) ? 1 : 0;
          } else {
            std::cerr << "frostline sim: block " << w.job % blocks << " of the "
                      << options_.bots[size_t(w.job / blocks)] << " bot sent a damaged row\n";
            status = 1;
          }
          w.pending.erase(0, end + 1);
        }
        progress.Update(levelsDone, int64_t(options_.levels) * int64_t(options_.bots.size()));
        continue;
      }
      // The worker is done: its pipe is closed.
      close(w.fd);
      int raw = 0;
      waitpid(w.pid, &raw, 0);
      const int code = ExitStatusOf(raw);
      if (code != 0 && status == 0 && StopSignals::received() == 0) {
        progress.Clear();
        std::cerr << "frostline sim: the " << options_.bots[size_t(w.job / blocks)]
                  << " bot's run of levels " << int64_t(w.job % blocks) * block + 1 << " to "
                  << lastOf(w.job % blocks) << " failed\n";
        status = code;
      }
      workers.erase(workers.begin() + std::ptrdiff_t(i));
    }
  }
  progress.Clear();
  return status;
}

int Simulator::WriteResults(const std::vector<std::vector<SimRow>>& rows,
                            std::chrono::steady_clock::time_point start) const {
  // A table per bot in level order; each block's money continues from where the blocks before
  // it ended. The rows come a bot's blocks after the other's.
  const size_t bots = options_.bots.size(), blocks = rows.size() / std::max<size_t>(bots, 1);
  std::vector<std::vector<SimRow>> tables(bots);
  std::string csv = std::string(SimRow::kHeader) + "\n";
  std::string played;
  size_t tries = 0;
  for (size_t b = 0; b < bots; ++b) {
    std::vector<SimRow>& table = tables[b];
    long moneyBefore = 0;
    // A level is played again only after a lost try, so a won try is its level's last.
    int levels = 0, won = 0;
    for (size_t k = b * blocks; k < (b + 1) * blocks; ++k) {
      for (SimRow row : rows[k]) {
        row.moneyAfter += moneyBefore;
        levels += table.empty() || table.back().level != row.level ? 1 : 0;
        won += row.won ? 1 : 0;
        table.push_back(row);
      }
      if (!rows[k].empty()) moneyBefore = table.back().moneyAfter;
    }
    for (const SimRow& row : table)
      csv += row.ToCsv() + "\n";
    tries += table.size();
    played += (b ? "; " : "") + std::string(bots > 1 ? options_.bots[b] + " bot: " : "") +
              std::to_string(levels) + " levels in " + std::to_string(table.size()) + " tries (" +
              std::to_string(won) + " won at the end, " +
              std::to_string(table.size() - size_t(won)) + " tries lost), money " +
              std::to_string(moneyBefore);
  }
  std::string who;
  for (size_t b = 0; b < bots; ++b)
    who += (b == 0 ? "" : b + 1 == bots ? " and " : ", ") + options_.bots[b];
  const std::string title = "frostline sim: levels 1 to " + std::to_string(options_.levels) + ", " +
                            who + (bots > 1 ? " bots" : " bot") + ", seed " +
                            std::to_string(options_.seed) + ", blocks of " +
                            std::to_string(options_.block);
  const fs::path csvFile = options_.out / "sim.csv", svgFile = options_.out / "sim.svg";
  if (!WriteFile(csvFile, csv) ||
      !WriteFile(svgFile, SimPlot::Svg(tables, title, kWinRateWindow, options_.block))) {
    std::cerr << "frostline sim: cannot write " << csvFile.string() << " or " << svgFile.string()
              << '\n';
    return 1;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "sim: " << played << ", in " << Fixed(wall, 1)
            << " s: " << Fixed(wall > 0 ? double(tries) / wall : 0, 1) << " tries/s on "
            << options_.jobs << (options_.jobs == 1 ? " job" : " jobs") << "; wrote "
            << csvFile.string() << " and " << svgFile.string() << std::endl;
  return 0;
}
