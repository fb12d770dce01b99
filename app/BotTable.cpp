#include "app/BotTable.h"

#include <array>

#include "app/CasualBot.h"
#include "app/GreedyBot.h"
#include "app/ScreenPresser.h"

namespace {

template <class T>
std::unique_ptr<Bot> Make(uint32_t) {
  return std::make_unique<T>();
}

template <class T>
std::unique_ptr<Bot> MakeSeeded(uint32_t seed) {
  return std::make_unique<T>(seed);
}

constexpr std::array kBots = {
    BotKind{"greedy", "a strong player: sees everything, steers at once", true, 0,
            &Make<GreedyBot>},
    BotKind{"casual", "an ordinary player: reacts late, aims roughly, sometimes goes wrong", true,
            0, &MakeSeeded<CasualBot>},
    BotKind{"idle", "only starts levels and leaves their end screens", true, 1,
            &Make<ScreenPresser>},
    BotKind{"none", "", false, 0, nullptr},
};

}  // namespace

std::span<const BotKind> BotTable::All() {
  return kBots;
}

const BotKind* BotTable::Find(std::string_view name) {
  for (const BotKind& bot : kBots)
    if (bot.name == name) return &bot;
  return nullptr;
}

std::vector<std::string> BotTable::Names(bool playingLevelsOnly) {
  std::vector<std::string> names;
  for (const BotKind& bot : kBots)
    if (bot.playsLevels || !playingLevelsOnly) names.emplace_back(bot.name);
  return names;
}

std::string BotTable::Choices(bool playingLevelsOnly, bool withDescriptions) {
  std::string text;
  const std::vector<std::string> names = Names(playingLevelsOnly);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
    const std::string_view about = Find(names[i])->description;
    if (withDescriptions && !about.empty()) text += " (" + std::string(about) + ")";
  }
  return text;
}
