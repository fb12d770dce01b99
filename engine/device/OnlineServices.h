#pragma once
// What the device uses once the program allows the network (Device::SetOnline(true)): the
// platform's pinger and reachability. Each build links one implementation: on a machine, ICMP
// echoes and the network interfaces (NativeOnlineServices.cpp); in a browser, the browser's
// own word, with no packet sent (BrowserOnlineServices.cpp).
#include "engine/device/IPinger.h"
#include "engine/device/NetworkReachability.h"

namespace fl::device {

IPinger& OnlinePinger();
IReachability& OnlineReachability();

}  // namespace fl::device
