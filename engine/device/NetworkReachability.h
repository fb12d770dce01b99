#pragma once
// How the device can reach the internet right now, as the phone platforms report it.
namespace fl::device {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class IReachability {
 public:
  virtual ~IReachability() = default;
  virtual NetworkReachability Reachability() const = 0;
};

}  // namespace fl::device
