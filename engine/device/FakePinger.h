#pragma once
// A pinger for tests: it sends nothing, remembers every ping it started, and a test decides
// when each one finishes.
#include <memory>
#include <string>
#include <vector>

#include "engine/device/FakePing.h"
#include "engine/device/IPinger.h"

namespace fl::device {

class FakePinger : public IPinger {
 public:
  std::shared_ptr<Ping> StartPing(const std::string& address) override;

  // Every ping started, oldest first.
  const std::vector<std::shared_ptr<FakePing>>& Started() const { return started_; }
  FakePing* Last() const { return started_.empty() ? nullptr : started_.back().get(); }
  // When set, each new ping is finished the moment it starts.
  bool answerAtOnce = false;

 private:
  std::vector<std::shared_ptr<FakePing>> started_;
};

}  // namespace fl::device
