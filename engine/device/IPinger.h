#pragma once
// Starts pings. Addresses are IPv4 in dotted form only: no name is ever looked up, so a ping
// makes no traffic but its own echo.
#include <memory>
#include <string>

#include "engine/device/Ping.h"

namespace fl::device {

class IPinger {
 public:
  virtual ~IPinger() = default;
  virtual std::shared_ptr<Ping> StartPing(const std::string& address) = 0;
};

}  // namespace fl::device
