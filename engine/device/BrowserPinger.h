#pragma once
// The pinger of the browser build. A page cannot send an ICMP echo, and the game sends nothing
// from a page anyway: the browser's own word stands in for the reply. A ping is answered at once
// (in 0 ms) while navigator.onLine holds, and never while it does not.
#include "engine/device/IPinger.h"

namespace fl::device {

class BrowserPinger : public IPinger {
 public:
  std::shared_ptr<Ping> StartPing(const std::string& address) override;
};

}  // namespace fl::device
