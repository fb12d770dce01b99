#include "game/flow/LevelEvents.h"

#include <utility>
#include <vector>

namespace {
struct Entry {
  int token;
  LevelEvents::Listener listener;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> listeners;
  return listeners;
}
int nextToken = 1;
}  // namespace

int LevelEvents::Listen(Listener onEnded) {
  Listeners().push_back({nextToken, std::move(onEnded)});
  return nextToken++;
}

void LevelEvents::Unlisten(int token) {
  std::erase_if(Listeners(), [token](const Entry& e) { return e.token == token; });
}

void LevelEvents::Ended(const LevelResult& result) {
  // A copy: a listener may come or go while it hears.
  const std::vector<Entry> listeners = Listeners();
  for (const Entry& e : listeners)
    e.listener(result);
}
