#include "integration/runtime/subsystem/OutsideServices.h"

#include "engine/device/Device.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {

OutsideServices::OutsideServices(const std::filesystem::path& dataFolder, bool online)
    : _statistics(dataFolder), _attribution(dataFolder) {
  fl::sdk::StatisticsClient::SetCurrent(&_statistics);
  fl::sdk::AttributionClient::SetCurrent(&_attribution);
  fl::device::Device::SetDataFolder(dataFolder);
  fl::device::Device::SetOnline(online);
}

OutsideServices::~OutsideServices() {
  fl::sdk::StatisticsClient::SetCurrent(nullptr);
  fl::sdk::AttributionClient::SetCurrent(nullptr);
  fl::device::Device::SetOnline(false);
  fl::device::Device::SetDataFolder({});
}

}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
