#include "engine/sdk/AttributionClient.h"

#include <nlohmann/json.hpp>

namespace fl::sdk {

namespace {
AttributionClient* current = nullptr;
}

AttributionClient::AttributionClient() : outbox_(std::make_unique<OutboxWriter>()) {}

AttributionClient::AttributionClient(const std::filesystem::path& dataFolder)
    : outbox_(std::make_unique<OutboxWriter>(dataFolder, "attribution.jsonl")) {}

void AttributionClient::SetIsDebug(bool debug) {
  outbox_->Write({{"call", "setIsDebug"}, {"debug", debug}});
}

void AttributionClient::InitSDK(const std::string& devKey, const std::string& appId,
                                bool requestConversionData) {
  nlohmann::ordered_json line;
  line["call"] = "initSDK";
  line["devKey"] = OutboxWriter::Presence(devKey);
  line["appId"] = OutboxWriter::Presence(appId);
  line["requestConversionData"] = requestConversionData;
  outbox_->Write(line);
}

void AttributionClient::StartSDK() {
  outbox_->Write({{"call", "startSDK"}});
}

void AttributionClient::SendEvent(const std::string& eventName, const TextParameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters)
    params[key] = value;
  nlohmann::ordered_json line;
  line["call"] = "sendEvent";
  line["event"] = eventName;
  line["params"] = params;
  outbox_->Write(line);
}

void AttributionClient::SetMinTimeBetweenSessions(int seconds) {
  outbox_->Write({{"call", "setMinTimeBetweenSessions"}, {"seconds", seconds}});
}

AttributionClient& AttributionClient::Current() {
  static AttributionClient silent;
  return current ? *current : silent;
}

void AttributionClient::SetCurrent(AttributionClient* client) {
  current = client;
}

}  // namespace fl::sdk
