#include "engine/device/DeviceIdentifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/device/Device.h"

namespace fl::device {
namespace {

std::filesystem::path FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto folder = std::filesystem::temp_directory_path() /
                ("frostline-device-" + std::to_string(getpid()) + "-" + info->name());
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(DeviceIdentifier, MadeOnceAndKeptInTheDataFolder) {
  const auto folder = FreshFolder();
  const std::string first = DeviceIdentifier::LoadOrCreate(folder);
  EXPECT_TRUE(DeviceIdentifier::IsValid(first)) << first;
  EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), first);
  std::ifstream in(folder / "device_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, first);
  EXPECT_NE(DeviceIdentifier::LoadOrCreate(FreshFolder() / "other"), first);
}

TEST(DeviceIdentifier, ADamagedFileIsReplaced) {
  const auto folder = FreshFolder();
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "device_id") << "not-an-id";
  const std::string id = DeviceIdentifier::LoadOrCreate(folder);
  EXPECT_TRUE(DeviceIdentifier::IsValid(id));
  EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), id);
}

TEST(DeviceIdentifier, DeviceAsksTheDataFolderOnce) {
  const auto folder = FreshFolder();
  Device::SetDataFolder(folder);
  const std::string id = Device::UniqueIdentifier();
  EXPECT_EQ(Device::UniqueIdentifier(), id);
  EXPECT_EQ(DeviceIdentifier::LoadOrCreate(folder), id);
  Device::SetDataFolder({});
}

}  // namespace
}  // namespace fl::device
