#pragma once
// A ping that never finishes: what an offline run or a refused socket hands out.
#include "engine/device/Ping.h"

namespace fl::device {

class PendingPing : public Ping {
 public:
  bool IsDone() override { return false; }
  int Time() const override { return -1; }
};

}  // namespace fl::device
