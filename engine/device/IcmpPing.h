#pragma once
// One ICMP echo in flight. Owns its socket; the reply is read without blocking in IsDone().
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/device/Ping.h"

namespace fl::device {

class IcmpPing : public Ping {
 public:
  explicit IcmpPing(const std::string& address);
  ~IcmpPing() override;
  IcmpPing(const IcmpPing&) = delete;
  IcmpPing& operator=(const IcmpPing&) = delete;

  bool IsDone() override;
  int Time() const override { return time_; }
  // False when the system refused the socket or the address was not dotted IPv4.
  bool Sent() const { return sent_; }

 private:
  int socket_ = -1;
  bool sent_ = false;
  bool done_ = false;
  int time_ = -1;
  std::uint16_t sequence_ = 0;
  std::chrono::steady_clock::time_point sentAt_;
};

}  // namespace fl::device
