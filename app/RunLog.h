#pragma once
// What a run prints of the engine log. The log itself (and every listener of it: the analytics
// error reports, the tests) keeps every line; this only chooses what a person reads, and where:
// warnings, errors and exceptions go to the problems stream (stderr), the rest to the output
// (stdout), which so holds only what the game did and can be compared from run to run.
//   kProblems    warnings, errors and exceptions only
//   kEvents      those, and the game's own event lines ("Start event", "you won", "falling"...)
//   kEverything  every line: haptic pulses, "[ANALYTICS] -> ..." reports, start-up chatter
// The game's event lines are a short list of plain words the game writes at the turns of a
// level; everything else it writes at the Log level is detail for whoever debugs it.
#include <ostream>
#include <string_view>

class RunLog {
 public:
  enum class Detail { kProblems, kEvents, kEverything };

  RunLog(std::ostream& out, std::ostream& problems, Detail detail);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  static bool IsGameEvent(std::string_view line);

 private:
  std::ostream& out_;
  std::ostream& problems_;
  Detail detail_;
  int token_;
};
