#pragma once
// A ping of the fake pinger: a test finishes it with Complete().
#include <string>
#include <utility>

#include "engine/device/Ping.h"

namespace fl::device {

class FakePing : public Ping {
 public:
  explicit FakePing(std::string address) : address(std::move(address)) {}
  bool IsDone() override { return done_; }
  int Time() const override { return time_; }
  void Complete(int milliseconds = 1) {
    done_ = true;
    time_ = milliseconds;
  }

  const std::string address;

 private:
  bool done_ = false;
  int time_ = -1;
};

}  // namespace fl::device
