#pragma once
// A progress line for long runs on a terminal: "level 120 of 1000, 35.2 levels/s", rewritten in
// place on stderr. It stays silent when stderr is not a terminal (a log file, a pipe, a test)
// and for the first second, so short runs print nothing extra.
#include <chrono>
#include <string>

class ProgressLine {
 public:
  // `unit`: what is counted, singular ("level", "frame").
  explicit ProgressLine(std::string unit);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` of `total` (0: no known total).
  void Update(long done, long total);
  // Removes the line (before the run's own closing lines).
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::string unit_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point next_ = start_ + std::chrono::seconds(1);
};
