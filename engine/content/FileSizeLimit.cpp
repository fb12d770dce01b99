#include "engine/content/FileSizeLimit.h"

#include "engine/content/ContentError.h"

namespace fl {

static_assert(FileSizeLimit::kMaxBytes % (1 << 20) == 0, "the message says whole MiB");

void FileSizeLimit::Exceeded(const std::string& file, std::uintmax_t size) {
  throw ContentError(file, "",
                     "a file of at most " + std::to_string(kMaxBytes >> 20) + " MiB (it has " +
                         std::to_string(size) + " bytes)");
}

}  // namespace fl
