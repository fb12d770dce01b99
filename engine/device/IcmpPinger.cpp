#include "engine/device/IcmpPinger.h"

#include "engine/device/IcmpPing.h"

namespace fl::device {

std::shared_ptr<Ping> IcmpPinger::StartPing(const std::string& address) {
  return std::make_shared<IcmpPing>(address);
}

}  // namespace fl::device
