#pragma once
// Keeps one process-wide "can we reach the internet" flag for the ad events. It pings a public
// resolver: one probe, then a pause, forever. Changes are logged and raised as an event.
//
// The pause and the probe's time-out run on game time, so they stand still at time scale 0.
// The probe goes through the device's pinger: offline runs (the default) send nothing and the
// flag stays false.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/device/Ping.h"

namespace Tarvik::Client::Integration::Runtime::Utils {

class InternetStatusService : public fl::Behaviour {
  FL_TYPE(InternetStatusService, fl::Behaviour)
 public:
  using Listener = std::function<void(bool isConnected)>;

  // A public DNS resolver: always up, and answers pings.
  static constexpr const char* pingAddress = "8.8.8.8";
  // Seconds between probes, and how long a probe waits for its reply.
  static constexpr float poolingRate = 3.0f;

  // The newest monitor that started; null before any did (or once it is gone).
  static InternetStatusService* Instance() { return _instance.get(); }

  bool IsConnectedToInternet() const { return _isConnected; }

  // OnConnectionStatusChange: subscribers hear the new value.
  int AddConnectionStatusChangeListener(Listener listener);
  void RemoveConnectionStatusChangeListener(int token);

  void Awake() override;

 private:
  struct Subscriber {
    int token;
    Listener listener;
  };

  fl::Routine Monitoring();
  fl::Routine Probe();
  void SetIsConnectedToInternet(bool value);

  static inline fl::Ref<InternetStatusService> _instance;
  std::shared_ptr<fl::device::Ping> ping;
  float pingStartTime = 0;
  bool _isConnected = false;
  // Replaced whole on every change, so raising the event walks a list nobody edits.
  std::shared_ptr<const std::vector<Subscriber>> _onConnectionStatusChange =
      std::make_shared<const std::vector<Subscriber>>();
  int _nextToken = 0;
};

}  // namespace Tarvik::Client::Integration::Runtime::Utils
