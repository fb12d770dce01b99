#pragma once
// What a program sets up, once, before the locator starts: the outside clients recording into
// `dataFolder`/outbox, the device identifier kept in `dataFolder`, and whether the network may
// be used at all (off unless the player asked with --online). Undone when it goes away.
#include <filesystem>

#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/StatisticsClient.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {

class OutsideServices {
 public:
  OutsideServices(const std::filesystem::path& dataFolder, bool online);
  ~OutsideServices();
  OutsideServices(const OutsideServices&) = delete;
  OutsideServices& operator=(const OutsideServices&) = delete;

 private:
  fl::sdk::StatisticsClient _statistics;
  fl::sdk::AttributionClient _attribution;
};

}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
