#include "app/RunLog.h"

#include <array>

#include "engine/core/Log.h"

namespace {

// The lines the game writes when a level starts, ends or turns (a soldier falling off a bridge,
// a knocked-down soldier getting up), and the one failure it writes as a plain line. "haptic"
// is not among them: it comes with every pulse.
constexpr std::array<std::string_view, 8> kGameEvents = {
    "Start event", "Victory event", "Loss event", "Restart event",
    "you won",     "falling",       "gettingUp",  "Failed to Initialize the Facebook SDK"};

}  // namespace

bool RunLog::IsGameEvent(std::string_view line) {
  for (std::string_view e : kGameEvents)
    if (line == e) return true;
  return false;
}

RunLog::RunLog(std::ostream& out, std::ostream& problems, Detail detail)
    : out_(out), problems_(problems), detail_(detail) {
  // The quiet log's lines are few, and someone may be watching them arrive (`tail -f`, a test
  // driving the window), so each goes out at once; the full log is left to the stream's buffer.
  // A problem always goes out at once.
  token_ = fl::Log::AddListener([this](const std::string& m, const std::string&, fl::LogType t) {
    if (t != fl::LogType::Log) {
      problems_ << fl::LogTypeName(t) << ": " << m << std::endl;
      return;
    }
    if (detail_ == Detail::kEverything || (detail_ == Detail::kEvents && IsGameEvent(m)))
      out_ << m << '\n';
    else
      return;
    if (detail_ != Detail::kEverything) out_.flush();
  });
}

RunLog::~RunLog() {
  fl::Log::RemoveListener(token_);
  out_.flush();
  problems_.flush();
}
