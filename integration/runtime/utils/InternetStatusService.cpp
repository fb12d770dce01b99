#include "integration/runtime/utils/InternetStatusService.h"

#include "engine/core/CurrentWorld.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"

namespace Tarvik::Client::Integration::Runtime::Utils {

FL_DEFINE_TYPE(InternetStatusService)

int InternetStatusService::AddConnectionStatusChangeListener(Listener listener) {
  auto next = std::make_shared<std::vector<Subscriber>>(*_onConnectionStatusChange);
  next->push_back({++_nextToken, std::move(listener)});
  _onConnectionStatusChange = std::move(next);
  return _nextToken;
}

void InternetStatusService::RemoveConnectionStatusChangeListener(int token) {
  auto next = std::make_shared<std::vector<Subscriber>>(*_onConnectionStatusChange);
  std::erase_if(*next, [token](const Subscriber& s) { return s.token == token; });
  _onConnectionStatusChange = std::move(next);
}

void InternetStatusService::Awake() {
  if (InternetStatusService* older = Instance(); older && older != this) {
    fl::Log::Error("InternetStatus already existed!");
    fl::Destroy(older);
  }
  _instance = this;
  StartCoroutine(Monitoring());
}

fl::Routine InternetStatusService::Monitoring() {
  while (true) {
    co_await Probe();
    co_await fl::Seconds(poolingRate);
  }
}

fl::Routine InternetStatusService::Probe() {
  co_await fl::EndOfFrame();
  ping = fl::device::Device::Pinger().StartPing(pingAddress);
  pingStartTime = fl::Time::time;
  // No network at all: say so now instead of waiting out the time-out.
  if (fl::device::Device::Reachability().Reachability() ==
      fl::device::NetworkReachability::NotReachable) {
    SetIsConnectedToInternet(false);
    co_return;
  }
  while (!ping->IsDone()) {
    if (fl::Time::time - pingStartTime >= poolingRate) {
      SetIsConnectedToInternet(false);
      ping.reset();
      co_return;
    }
    co_await fl::NextFrame();
  }
  // Any reply will do; how long it took does not matter to us.
  SetIsConnectedToInternet(true);
  ping.reset();
}

void InternetStatusService::SetIsConnectedToInternet(bool value) {
  if (value == _isConnected) return;
  _isConnected = value;
  fl::Log::Info(std::string("Connection Status Changed: ") + (value ? "True" : "False"));
  const auto subscribers = _onConnectionStatusChange;
  for (const Subscriber& s : *subscribers)
    s.listener(value);
}

}  // namespace Tarvik::Client::Integration::Runtime::Utils
