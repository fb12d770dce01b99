#include "app/SimOptions.h"

#include "app/BotTable.h"

int SimOptions::TriesFor(std::string_view bot) const {
  if (triesGiven) return tries;
  const BotKind* kind = BotTable::Find(bot);
  return kind ? kind->simTries : tries;
}

bool SimOptions::LeavesLevel(std::string_view bot, bool won, int attempt) const {
  const int limit = TriesFor(bot);
  return won || (limit > 0 && attempt >= limit);
}
