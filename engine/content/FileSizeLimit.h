#pragma once
// How large a file the game reads may be, whatever it holds (JSON content, an input track, the
// integration settings, a sound): every such file is read whole into memory, so a larger one is
// refused, before it is read where its size can be asked first.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fl {

class FileSizeLimit {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t(16) << 20;

  // The ContentError for `file` of `size` bytes, over the limit: "a file of at most 16 MiB (it
  // has N bytes)".
  [[noreturn]] static void Exceeded(const std::string& file, std::uintmax_t size);
};

}  // namespace fl
