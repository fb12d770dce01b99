// Online in a browser: what navigator.onLine says, and no packet sent (see BrowserPinger.h).
#include "engine/device/BrowserPinger.h"
#include "engine/device/BrowserReachability.h"
#include "engine/device/OnlineServices.h"

namespace fl::device {

IPinger& OnlinePinger() {
  static BrowserPinger browser;
  return browser;
}

IReachability& OnlineReachability() {
  static BrowserReachability browser;
  return browser;
}

}  // namespace fl::device
