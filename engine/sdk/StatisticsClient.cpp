#include "engine/sdk/StatisticsClient.h"

#include <nlohmann/json.hpp>

namespace fl::sdk {

namespace {
StatisticsClient* current = nullptr;

nlohmann::ordered_json ConfigJson(const StatisticsConfig& c) {
  nlohmann::ordered_json json;
  json["apiKey"] = OutboxWriter::Presence(c.apiKey);
  if (c.sessionTimeout) json["sessionTimeout"] = *c.sessionTimeout;
  if (c.logs) json["logs"] = *c.logs;
  if (c.handleFirstActivationAsUpdate)
    json["handleFirstActivationAsUpdate"] = *c.handleFirstActivationAsUpdate;
  if (c.statisticsSending) json["statisticsSending"] = *c.statisticsSending;
  if (c.locationTracking) json["locationTracking"] = *c.locationTracking;
  if (c.appVersion) json["appVersion"] = *c.appVersion;
  // A position is personal data: like keys, only whether one was given.
  if (c.location) json["location"] = "set";
  if (c.crashReporting) json["crashReporting"] = *c.crashReporting;
  if (c.installedAppCollecting) json["installedAppCollecting"] = *c.installedAppCollecting;
  if (c.preloadInfoTrackingId)
    json["preloadInfoTrackingId"] = OutboxWriter::Presence(*c.preloadInfoTrackingId);
  if (c.appForKids) json["appForKids"] = *c.appForKids;
  return json;
}
}  // namespace

StatisticsClient::StatisticsClient() : outbox_(std::make_unique<OutboxWriter>()) {}

StatisticsClient::StatisticsClient(const std::filesystem::path& dataFolder)
    : outbox_(std::make_unique<OutboxWriter>(dataFolder, "statistics.jsonl")) {}

void StatisticsClient::Activate(const StatisticsConfig& config) {
  nlohmann::ordered_json line;
  line["call"] = "activate";
  line["config"] = ConfigJson(config);
  outbox_->Write(line);
}

void StatisticsClient::ResumeSession() {
  outbox_->Write({{"call", "resumeSession"}});
}

void StatisticsClient::PauseSession() {
  outbox_->Write({{"call", "pauseSession"}});
}

void StatisticsClient::ReportEvent(const std::string& eventName, const ParameterMap& parameters) {
  nlohmann::ordered_json line;
  line["call"] = "reportEvent";
  line["event"] = eventName;
  line["params"] = parameters.ToJson();
  outbox_->Write(line);
}

void StatisticsClient::SendEventsBuffer() {
  outbox_->Write({{"call", "sendEventsBuffer"}});
}

void StatisticsClient::SetUserProfileID(const std::string& id) {
  nlohmann::ordered_json line;
  line["call"] = "setUserProfileID";
  line["id"] = OutboxWriter::Presence(id);
  outbox_->Write(line);
}

void StatisticsClient::ReportError(const std::string& groupIdentifier, const std::string& condition,
                                   const std::string& stackTrace) {
  nlohmann::ordered_json line;
  line["call"] = "reportError";
  line["group"] = groupIdentifier;
  line["condition"] = condition;
  line["stackTrace"] = stackTrace;
  outbox_->Write(line);
}

StatisticsClient& StatisticsClient::Current() {
  static StatisticsClient silent;
  return current ? *current : silent;
}

void StatisticsClient::SetCurrent(StatisticsClient* client) {
  current = client;
}

}  // namespace fl::sdk
