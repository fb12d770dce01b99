#include "engine/sdk/OutboxWriter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fl::sdk {

OutboxWriter::OutboxWriter(const std::filesystem::path& dataFolder, const std::string& fileName)
    : file_(dataFolder / "outbox" / fileName) {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  stream_.open(file_, std::ios::app | std::ios::binary);
  // A full disk must not stop the game: the calls are still accepted, only not recorded.
  if (!stream_) fl::Log::Warning("outbox: cannot write " + file_.string());
}

void OutboxWriter::Write(const nlohmann::ordered_json& line) {
  std::lock_guard lock(mutex_);
  if (!stream_.is_open()) return;
  stream_ << line.dump() << '\n';
  stream_.flush();
}

}  // namespace fl::sdk
