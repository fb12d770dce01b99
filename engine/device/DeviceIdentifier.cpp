#include "engine/device/DeviceIdentifier.h"

#include <cctype>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace fl::device {

std::string DeviceIdentifier::NewIdentifier() {
  std::random_device entropy;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char HEX[] = "0123456789abcdef";
  // Version 4 layout: xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx with y one of 8, 9, a, b.
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x') c = HEX[nibble(entropy)];
    if (c == 'y') c = HEX[8 + nibble(entropy) % 4];
  }
  return id;
}

bool DeviceIdentifier::IsValid(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (id[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "device_id";
  {
    std::ifstream in(file);
    std::string id;
    if (in >> id && IsValid(id)) return id;
  }
  const std::string id = NewIdentifier();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Write beside and rename, so a crash never leaves half an identifier behind.
  const std::filesystem::path temporary = folder / "device_id.tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) {
      fl::Log::Warning("device: cannot store the device identifier in " + folder.string());
      return id;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) fl::Log::Warning("device: cannot store the device identifier in " + folder.string());
  return id;
}

}  // namespace fl::device
