#pragma once
// The device services the game asks for: its identifier, its network reachability and pings.
//
// Offline is the default: reachability is "none" and the pinger opens no socket, so nothing
// leaves the process. SetOnline(true) (the program's --online) switches to the machine's real
// interfaces and ICMP pings. Tests install a fake pinger or reachability instead.
#include <filesystem>
#include <string>

#include "engine/device/IPinger.h"
#include "engine/device/NetworkReachability.h"

namespace fl::device {

class Device {
 public:
  // Where the identifier is kept; set by the program before the first use.
  static void SetDataFolder(const std::filesystem::path& folder);
  // Made once per data folder; without one, once per process.
  static const std::string& UniqueIdentifier();

  static void SetOnline(bool online);
  static bool Online();
  static IPinger& Pinger();
  static IReachability& Reachability();
  // Tests only; nullptr goes back to what the online switch gives.
  static void SetPinger(IPinger* pinger);
  static void SetReachability(IReachability* reachability);
};

}  // namespace fl::device
