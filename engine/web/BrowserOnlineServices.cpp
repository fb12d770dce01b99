// Online in a browser: what navigator.onLine says, and no packet sent (see BrowserPinger.h).
#include "engine/device/OnlineServices.h"
#include "engine/web/BrowserPinger.h"
#include "engine/web/BrowserReachability.h"

namespace fl::device {

IPinger& OnlinePinger() {
  static web::BrowserPinger browser;
  return browser;
}

IReachability& OnlineReachability() {
  static web::BrowserReachability browser;
  return browser;
}

}  // namespace fl::device
