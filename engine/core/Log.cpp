#include "engine/core/Log.h"

namespace fl {

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Exception:
      return "Exception";
    case LogType::Assert:
      return "Assert";
  }
  return "Log";
}

std::vector<Log::Entry>& Log::Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}

void Log::Info(const std::string& message) {
  Write(LogType::Log, message);
}
void Log::Warning(const std::string& message) {
  Write(LogType::Warning, message);
}
void Log::Error(const std::string& message) {
  Write(LogType::Error, message);
}
void Log::Exception(const std::string& message, const std::string& stackTrace) {
  Write(LogType::Exception, message, stackTrace);
}

void Log::Write(LogType type, const std::string& message, const std::string& stackTrace) {
  // Copy so a listener may add or remove listeners while hearing a line.
  const std::vector<Entry> snapshot = Listeners();
  for (const Entry& e : snapshot)
    e.listener(message, stackTrace, type);
}

int Log::AddListener(Listener listener) {
  static int next = 0;
  Listeners().push_back({++next, std::move(listener)});
  return next;
}

void Log::RemoveListener(int token) {
  auto& ls = Listeners();
  std::erase_if(ls, [token](const Entry& e) { return e.token == token; });
}

}  // namespace fl
