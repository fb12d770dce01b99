#include "engine/core/WriteAll.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fl {

std::size_t WriteAll(int fd, std::string_view data, std::string* reason) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *reason = n < 0 ? std::strerror(errno) : "the disk took no more data";
      break;
    }
    done += std::size_t(n);
  }
  return done;
}

}  // namespace fl
