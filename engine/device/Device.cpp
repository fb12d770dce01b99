#include "engine/device/Device.h"

#include <optional>

#include "engine/device/DeviceIdentifier.h"
#include "engine/device/FixedReachability.h"
#include "engine/device/OfflinePinger.h"
#include "engine/device/OnlineServices.h"

namespace fl::device {

namespace {
struct State {
  std::filesystem::path dataFolder;
  std::optional<std::string> identifier;
  bool online = false;
  IPinger* pinger = nullptr;
  IReachability* reachability = nullptr;
};

State& Get() {
  static State state;
  return state;
}
}  // namespace

void Device::SetDataFolder(const std::filesystem::path& folder) {
  Get().dataFolder = folder;
  Get().identifier.reset();
}

const std::string& Device::UniqueIdentifier() {
  State& s = Get();
  if (!s.identifier) {
    s.identifier = s.dataFolder.empty() ? DeviceIdentifier::NewIdentifier()
                                        : DeviceIdentifier::LoadOrCreate(s.dataFolder);
  }
  return *s.identifier;
}

void Device::SetOnline(bool online) {
  Get().online = online;
}
bool Device::Online() {
  return Get().online;
}

IPinger& Device::Pinger() {
  static OfflinePinger offline;
  if (Get().pinger) return *Get().pinger;
  return Get().online ? OnlinePinger() : offline;
}

IReachability& Device::Reachability() {
  static FixedReachability none;
  if (Get().reachability) return *Get().reachability;
  return Get().online ? OnlineReachability() : none;
}

void Device::SetPinger(IPinger* pinger) {
  Get().pinger = pinger;
}
void Device::SetReachability(IReachability* reachability) {
  Get().reachability = reachability;
}

}  // namespace fl::device
