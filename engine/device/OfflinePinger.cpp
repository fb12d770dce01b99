#include "engine/device/OfflinePinger.h"

#include "engine/device/PendingPing.h"

namespace fl::device {

std::shared_ptr<Ping> OfflinePinger::StartPing(const std::string&) {
  return std::make_shared<PendingPing>();
}

}  // namespace fl::device
