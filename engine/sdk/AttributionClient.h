#pragma once
// Stand-in for the attribution service's client (installs, purchases). It sends nothing
// anywhere: each call becomes one line of `outbox/attribution.jsonl` in the data folder, in the
// order received. One process-wide client, reached through Current() like the statistics one.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/OutboxWriter.h"

namespace fl::sdk {

// Text parameters of one attribution event, in the order they were added.
using TextParameters = std::vector<std::pair<std::string, std::string>>;

class AttributionClient {
 public:
  // Accepts every call and records nothing.
  AttributionClient();
  // Records into `dataFolder`/outbox/attribution.jsonl.
  explicit AttributionClient(const std::filesystem::path& dataFolder);

  void SetIsDebug(bool debug);
  void InitSDK(const std::string& devKey, const std::string& appId, bool requestConversionData);
  void StartSDK();
  void SendEvent(const std::string& eventName, const TextParameters& parameters);
  void SetMinTimeBetweenSessions(int seconds);

  const std::filesystem::path& OutboxFile() const { return outbox_->File(); }

  static AttributionClient& Current();
  static void SetCurrent(AttributionClient* client);

 private:
  std::unique_ptr<OutboxWriter> outbox_;
};

}  // namespace fl::sdk
