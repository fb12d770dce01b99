#pragma once
// The pinger of an offline run: it opens no socket and sends nothing; its pings never finish.
#include "engine/device/IPinger.h"

namespace fl::device {

class OfflinePinger : public IPinger {
 public:
  std::shared_ptr<Ping> StartPing(const std::string& address) override;
};

}  // namespace fl::device
