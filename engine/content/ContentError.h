#pragma once
// Bad content: names the file, the JSON pointer inside it and what was expected there.
#include <stdexcept>
#include <string>

namespace fl {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string pointer, std::string expected)
      : std::runtime_error(file + ": at " + (pointer.empty() ? "/" : pointer) + ": expected " +
                           expected),
        file_(std::move(file)),
        pointer_(std::move(pointer)),
        expected_(std::move(expected)) {}

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& expected() const { return expected_; }

 private:
  std::string file_, pointer_, expected_;
};

}  // namespace fl
