#include "engine/device/IcmpPinger.h"
#include "engine/device/OnlineServices.h"
#include "engine/device/SystemReachability.h"

namespace fl::device {

IPinger& OnlinePinger() {
  static IcmpPinger icmp;
  return icmp;
}

IReachability& OnlineReachability() {
  static SystemReachability system;
  return system;
}

}  // namespace fl::device
