/*
 * Gives a test its own folder, makes two recording clients on it current, and parses the files
 * they write. Reads go to disk on each call, so a result is a snapshot and later calls need a new
 * read.
 */
#pragma once
// A fresh data folder per test with both outside clients installed on it, and the outbox read
// back as JSON. Restores the silent clients when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/StatisticsClient.h"

namespace Tarvik::Client::Integration::Test {

class OutboxFolder {
 public:
  OutboxFolder() : folder(Fresh()), statistics(folder), attribution(folder) {
    fl::sdk::StatisticsClient::SetCurrent(&statistics);
    fl::sdk::AttributionClient::SetCurrent(&attribution);
  }
  ~OutboxFolder() {
    fl::sdk::StatisticsClient::SetCurrent(nullptr);
    fl::sdk::AttributionClient::SetCurrent(nullptr);
  }

  std::vector<nlohmann::ordered_json> Statistics() const { return Read("statistics.jsonl"); }
  std::vector<nlohmann::ordered_json> Attribution() const { return Read("attribution.jsonl"); }

  // Declared first because members are initialised in declaration order and both clients are built
  // from it.
  const std::filesystem::path folder;
  fl::sdk::StatisticsClient statistics;
  fl::sdk::AttributionClient attribution;

 private:
  static std::filesystem::path Fresh() {
    // Null outside a running test, so this object must be created within one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    auto path = std::filesystem::temp_directory_path() /
                ("frostline-integ-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    return path;
  }
  std::vector<nlohmann::ordered_json> Read(const std::string& file) const {
    std::vector<nlohmann::ordered_json> lines;
    // If the file does not exist yet, the loop ends at once and the list is empty.
    std::ifstream in(folder / "outbox" / file);
    for (std::string line; std::getline(in, line);)
      lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
};

}  // namespace Tarvik::Client::Integration::Test
