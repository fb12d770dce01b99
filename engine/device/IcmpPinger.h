#pragma once
// Real pings: one ICMP echo per ping through an unprivileged datagram socket
// (socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)). Many systems forbid those sockets to ordinary
// groups (net.ipv4.ping_group_range); then the ping simply never finishes, which the
// connectivity probe reads as "no connection" — a warning is logged once per process.
#include "engine/device/IPinger.h"

namespace fl::device {

class IcmpPinger : public IPinger {
 public:
  std::shared_ptr<Ping> StartPing(const std::string& address) override;
};

}  // namespace fl::device
