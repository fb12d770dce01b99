#include "engine/core/DestroyQueue.h"

namespace fl {

namespace {
constexpr double kClockSlack = 1e-7;
}  // namespace

const std::vector<ObjectId>& DestroyQueue::TakeDue(double now) {
  due_.clear();
  std::erase_if(pending_, [&](const Pending& d) {
    if (d.when > now + kClockSlack) return false;
    due_.push_back(d.id);
    return true;
  });
  return due_;
}

}  // namespace fl
