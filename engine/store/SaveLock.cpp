#include "engine/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/PathText.h"

namespace fl {
namespace {

using store::PathText;

// The holder writes its process id right after it took the lock; a game that looks in between
// finds the file empty, so it looks again for a moment.
constexpr int kHolderLooks = 20;
constexpr auto kBetweenLooks = std::chrono::milliseconds(5);

std::string Holder(int fd) {
  for (int look = 0; look < kHolderLooks; ++look) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
    if (pid > 0) return "another game (process " + std::to_string(pid) + ")";
    std::this_thread::sleep_for(kBetweenLooks);
  }
  return "another game";
}

}  // namespace

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
}

bool SaveLock::Take(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "prefs.lock";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const bool writable = fd >= 0;
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a lock needs no writing
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    error = rc == 0 ? 0 : errno;
  }
  if (error == EWOULDBLOCK) {
    refusal_ = "the save in '" + PathText(folder) + "' is in use by " + Holder(fd) +
               "; not starting a second game on it";
    ::close(fd);
    return false;
  }
  if (error != 0) {
    if (fd >= 0) ::close(fd);
    Log::Warning("Store: cannot lock '" + PathText(file) + "' (" + std::strerror(error) +
                 "); nothing keeps a second game off this save");
    return true;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  // The process id only serves a refused game's wording; the lock holds without it.
  if (writable && ::ftruncate(fd_, 0) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    (void)written;
  }
  return true;
}

}  // namespace fl
