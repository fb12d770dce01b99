#pragma once
// Reachability as the browser reports it (navigator.onLine): a network of some kind, or none.
// The browser does not say which kind, so any network counts as a local area network.
#include "engine/device/NetworkReachability.h"

namespace fl::device {

class BrowserReachability : public IReachability {
 public:
  NetworkReachability Reachability() const override;
};

}  // namespace fl::device
