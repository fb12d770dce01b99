#pragma once
// The engine's log. Every line goes to the subscribers of `messageReceived` in the order it was
// written; the programs print it, the integration layer listens for exceptions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class LogType { Log, Warning, Error, Exception, Assert };

std::string_view LogTypeName(LogType type);

class Log {
 public:
  using Listener =
      std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Exception(const std::string& message, const std::string& stackTrace = {});
  static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});

  // Returns a token for RemoveListener. Listeners added while a line is being delivered hear
  // only the next line.
  static int AddListener(Listener listener);
  static void RemoveListener(int token);

 private:
  struct Entry {
    int token;
    Listener listener;
  };
  static std::vector<Entry>& Listeners();
};

}  // namespace fl
