/*
 * Registers a listener on the engine log when constructed, appends each line it hears, and
 * unregisters when destroyed.
 */
#pragma once
// Collects the engine log's lines while alive, with their types.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Tarvik::Client::Integration::Test {

class LogCapture {
 public:
  struct Line {
    std::string message;
    std::string stackTrace;
    fl::LogType type;
  };

  LogCapture() {
    _token =
        fl::Log::AddListener([this](const std::string& m, const std::string& s, fl::LogType t) {
          lines.push_back({m, s, t});
        });
  }
  ~LogCapture() { fl::Log::RemoveListener(_token); }
  // The listener holds this object's address and the destructor removes it by token, so a copy
  // would remove the original's listener and receive nothing itself.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      out.push_back(l.message);
    return out;
  }

  std::vector<Line> lines;

 private:
  int _token = 0;
};

}  // namespace Tarvik::Client::Integration::Test
