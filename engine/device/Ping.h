#pragma once
// A ping in flight: asked once per frame whether its reply has arrived. It never blocks.
namespace fl::device {

class Ping {
 public:
  virtual ~Ping() = default;
  virtual bool IsDone() = 0;
  // Round trip in milliseconds once done, -1 before (and for a ping that can never finish).
  virtual int Time() const = 0;
};

}  // namespace fl::device
