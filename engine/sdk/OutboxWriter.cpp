#include "engine/sdk/OutboxWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/WriteAll.h"

namespace fl::sdk {

namespace {

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  std::filesystem::path numbered = file;
  numbered += "." + std::to_string(n);
  return numbered;
}

}  // namespace

OutboxWriter::OutboxWriter(const std::filesystem::path& dataFolder, const std::string& fileName,
                           Limits limits)
    : file_(dataFolder / "outbox" / fileName), limits_(limits) {
  std::string reason;
  if (!Open(&reason)) Failing(reason);
}

OutboxWriter::~OutboxWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutboxWriter::Open(std::string* reason) {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    *reason = "cannot create its folder: " + error.message();
    return false;
  }
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  struct stat info {};
  size_ = ::fstat(fd_, &info) == 0 ? std::uintmax_t(info.st_size) : 0;
  return true;
}

void OutboxWriter::Write(const nlohmann::ordered_json& line) {
  std::lock_guard lock(mutex_);
  if (file_.empty()) return;
  const std::string text = line.dump() + '\n';
  std::string reason;
  if (fd_ < 0 && !Open(&reason)) {
    Dropped(reason);
    return;
  }
  // A line longer than the limit still goes in, alone in its file.
  if (!torn_ && size_ > 0 && size_ + text.size() > limits_.rotateBytes) Rotate();
  if (fd_ < 0 && !Open(&reason)) {
    Dropped(reason);
    return;
  }
  const std::uintmax_t endOfLine = size_ + text.size();
  if (!Append(text, &reason)) {
    Dropped(reason);
    recoverAt_ = endOfLine;
    return;
  }
  // A nearly full disk still takes a short line where a longer one failed: that is the same
  // episode, not the disk working again.
  if (!failing_ || size_ < recoverAt_) return;
  fl::Log::Info("outbox: writing " + file_.string() + " works again; " + std::to_string(dropped_) +
                " calls were not recorded");
  failing_ = false;
  dropped_ = 0;
  recoverAt_ = 0;
}

bool OutboxWriter::Append(const std::string& text, std::string* reason) {
  // First cut off what an earlier failed write left behind.
  if (torn_) {
    if (::ftruncate(fd_, off_t(tornAt_)) != 0) {
      *reason = std::strerror(errno);
      return false;
    }
    size_ = tornAt_;
    torn_ = false;
  }
  const std::size_t done = WriteAll(fd_, text, reason);
  if (done == text.size()) {
    size_ += done;
    return true;
  }
  // Half a line would make the whole file unreadable as JSON lines: take it back off, now or
  // before the next write.
  if (done > 0) {
    tornAt_ = size_;
    torn_ = ::ftruncate(fd_, off_t(size_)) != 0;
  }
  return false;
}

void OutboxWriter::Rotate() {
  ::close(fd_);
  fd_ = -1;
  recoverAt_ = 0;  // a size in the old file means nothing in the new one
  std::error_code ignored;
  if (limits_.keepRotated <= 0) {
    std::filesystem::remove(file_, ignored);
    return;
  }
  std::filesystem::remove(Numbered(file_, limits_.keepRotated), ignored);
  for (int n = limits_.keepRotated - 1; n >= 1; --n)
    std::filesystem::rename(Numbered(file_, n), Numbered(file_, n + 1), ignored);
  std::filesystem::rename(file_, Numbered(file_, 1), ignored);
  // A rename that failed leaves the file where it is: it goes on growing rather than losing calls.
}

void OutboxWriter::Dropped(const std::string& reason) {
  Failing(reason);
  ++dropped_;
}

void OutboxWriter::Failing(const std::string& reason) {
  if (!failing_)
    fl::Log::Warning("outbox: cannot write " + file_.string() + " (" + reason +
                     "); calls are not recorded until it can be written again");
  failing_ = true;
}

}  // namespace fl::sdk
