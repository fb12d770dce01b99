#include "engine/device/BrowserReachability.h"

#include "engine/device/BrowserOnline.h"

namespace fl::device {

NetworkReachability BrowserReachability::Reachability() const {
  return fl_browser_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                             : NetworkReachability::NotReachable;
}

}  // namespace fl::device
