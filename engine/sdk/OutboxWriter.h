#pragma once
// One append-only JSON-lines file per outside service. Our stand-in SDKs never talk to a server;
// instead every call they receive becomes one line here, so a run can be checked afterwards.
// Each line is written and flushed at once: a crash after a call still leaves that call on disk.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Mutex.h"

namespace fl::sdk {

class OutboxWriter {
 public:
  // Writes nothing: calls are accepted and dropped (tests, tools, a run without a data folder).
  OutboxWriter() = default;
  // Appends to `dataFolder`/outbox/`fileName`; the folders are created when missing.
  OutboxWriter(const std::filesystem::path& dataFolder, const std::string& fileName);

  void Write(const nlohmann::ordered_json& line);
  const std::filesystem::path& File() const { return file_; }

  // Account keys and ids never reach a file in clear: only whether one was given.
  static std::string Presence(const std::string& secret) {
    return secret.empty() ? "unset" : "set";
  }

 private:
  std::filesystem::path file_;
  std::ofstream stream_;
  Mutex mutex_;
};

}  // namespace fl::sdk
