#pragma once
// Stand-in for the statistics service's client (the one that receives the game's analytics
// events and errors). It sends nothing anywhere: each call it receives becomes one line of
// `outbox/statistics.jsonl` in the data folder, in the order received.
//
// The game reaches one process-wide client through Current(); the program installs the one that
// writes to its data folder at start, tests install their own.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdk/OutboxWriter.h"
#include "engine/sdk/ParameterMap.h"
#include "engine/sdk/StatisticsConfig.h"

namespace fl::sdk {

class StatisticsClient {
 public:
  // Accepts every call and records nothing.
  StatisticsClient();
  // Records into `dataFolder`/outbox/statistics.jsonl.
  explicit StatisticsClient(const std::filesystem::path& dataFolder);

  void Activate(const StatisticsConfig& config);
  void ResumeSession();
  void PauseSession();
  void ReportEvent(const std::string& eventName, const ParameterMap& parameters);
  void SendEventsBuffer();
  void SetUserProfileID(const std::string& id);
  void ReportError(const std::string& groupIdentifier, const std::string& condition,
                   const std::string& stackTrace);

  const std::filesystem::path& OutboxFile() const { return outbox_->File(); }

  static StatisticsClient& Current();
  static void SetCurrent(StatisticsClient* client);

 private:
  std::unique_ptr<OutboxWriter> outbox_;
};

}  // namespace fl::sdk
