#include "engine/web/BrowserReachability.h"

#include "engine/web/BrowserImports.h"

namespace fl::web {

device::NetworkReachability BrowserReachability::Reachability() const {
  return fl_browser_online() ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                             : device::NetworkReachability::NotReachable;
}

}  // namespace fl::web
