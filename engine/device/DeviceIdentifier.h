#pragma once
// The device's unique identifier: a random UUID made on first use and kept in the data folder
// (`device_id`), so it stays the same across runs on this machine, as a phone's does.
#include <filesystem>
#include <string>

namespace fl::device {

class DeviceIdentifier {
 public:
  // Reads `folder`/device_id, or makes and stores a new one. A folder that cannot be written
  // still yields an identifier, for this process only.
  static std::string LoadOrCreate(const std::filesystem::path& folder);
  static std::string NewIdentifier();
  static bool IsValid(const std::string& id);
};

}  // namespace fl::device
