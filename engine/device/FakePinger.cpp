#include "engine/device/FakePinger.h"

namespace fl::device {

std::shared_ptr<Ping> FakePinger::StartPing(const std::string& address) {
  auto ping = std::make_shared<FakePing>(address);
  if (answerAtOnce) ping->Complete();
  started_.push_back(ping);
  return ping;
}

}  // namespace fl::device
