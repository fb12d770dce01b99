#pragma once
// Reachability from the machine's own interfaces: any interface that is up, is not the loopback
// and holds an address counts as a local area network. It reads state only; it sends nothing.
#include "engine/device/NetworkReachability.h"

namespace fl::device {

class SystemReachability : public IReachability {
 public:
  NetworkReachability Reachability() const override;
};

}  // namespace fl::device
