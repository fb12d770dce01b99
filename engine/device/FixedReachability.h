#pragma once
// Reachability that says whatever it was told: "none" for offline runs, anything for tests.
#include "engine/device/NetworkReachability.h"

namespace fl::device {

class FixedReachability : public IReachability {
 public:
  explicit FixedReachability(NetworkReachability value = NetworkReachability::NotReachable)
      : value_(value) {}
  NetworkReachability Reachability() const override { return value_; }
  void Set(NetworkReachability value) { value_ = value; }

 private:
  NetworkReachability value_;
};

}  // namespace fl::device
