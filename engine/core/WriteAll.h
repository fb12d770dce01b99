#pragma once
// A whole buffer written to a file descriptor: write(2) may take part of it, or be interrupted by
// a signal before it takes anything, and neither is a failure.
#include <cstddef>
#include <string>
#include <string_view>

namespace fl {

// Writes all of `data` to `fd`; returns how many bytes went out. Fewer than all when a write
// fails, with `reason` saying why (the system's words, or that the disk took no more).
std::size_t WriteAll(int fd, std::string_view data, std::string* reason);

}  // namespace fl
