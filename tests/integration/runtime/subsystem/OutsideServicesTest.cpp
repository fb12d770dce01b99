/*
 * Checks that OutsideServices points both clients and the device at a data folder for as long as
 * it lives, and that its destruction resets them while leaving the written files on disk.
 */
#include "integration/runtime/subsystem/OutsideServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/device/Device.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {
namespace {

TEST(OutsideServices, InstallsTheClientsAndTheDeviceForTheDataFolderThenUndoes) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("frostline-outside-" + std::to_string(getpid()));
  // Clears leftovers from an earlier process with the same id, since the existence checks at the
  // end would pass on old files.
  std::filesystem::remove_all(folder);
  {
    OutsideServices services(folder, true);
    EXPECT_TRUE(fl::device::Device::Online());
    fl::sdk::StatisticsClient::Current().SendEventsBuffer();
    fl::sdk::AttributionClient::Current().StartSDK();
    EXPECT_EQ(fl::sdk::StatisticsClient::Current().OutboxFile(),
              folder / "outbox" / "statistics.jsonl");
    EXPECT_EQ(fl::sdk::AttributionClient::Current().OutboxFile(),
              folder / "outbox" / "attribution.jsonl");
    // Called only for its side effect: asking for the identifier writes the device_id file looked
    // for below.
    fl::device::Device::UniqueIdentifier();
  }
  EXPECT_FALSE(fl::device::Device::Online());
  EXPECT_TRUE(fl::sdk::StatisticsClient::Current().OutboxFile().empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "outbox" / "statistics.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(folder / "outbox" / "attribution.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(folder / "device_id"));
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
