#pragma once
// The destroys a world has been asked for and not yet carried out, each with the scaled time it
// is due at (a destroy without delay is due at once, at the end of the frame it was asked in).
// Times compare with a little slack, as the scaled clock adds up frame times: a delay of
// exactly n frames' time is due in the n-th frame, not the one after.
#include <vector>

#include "engine/core/Object.h"

namespace fl {

class DestroyQueue {
 public:
  void Add(ObjectId id, double when) { pending_.push_back({id, when}); }
  bool empty() const { return pending_.empty(); }
  // Takes out what is due at `now`, in the order it was asked for, into a list kept for the
  // next call (valid until then).
  const std::vector<ObjectId>& TakeDue(double now);

 private:
  struct Pending {
    ObjectId id;
    double when;
  };
  std::vector<Pending> pending_;
  std::vector<ObjectId> due_;
};

}  // namespace fl
