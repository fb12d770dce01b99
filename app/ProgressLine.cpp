#include "app/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr auto kEvery = std::chrono::milliseconds(250);
}

ProgressLine::ProgressLine(std::string unit)
    : unit_(std::move(unit)), enabled_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
  Clear();
}

void ProgressLine::Update(long done, long total) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  next_ = now + kEvery;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? double(done) / seconds : 0;
  if (total > 0)
    std::fprintf(stderr, "\r%s %ld of %ld, %.1f %ss/s\033[K", unit_.c_str(), done, total, rate,
                 unit_.c_str());
  else
    std::fprintf(stderr, "\r%s %ld, %.1f %ss/s\033[K", unit_.c_str(), done, rate, unit_.c_str());
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}
