#pragma once
// With steps fewer than frames, a dynamic body moves only in the frames that step it. A frame
// that is drawn shows each dynamic body between the poses before and after its last step, as far
// along as the frame's time is towards the next step, so that what is seen moves smoothly; the
// body's node is put back exactly as it was once the frame is drawn, before anything of the game
// reads it again. A body that a script has moved since its step is shown where it is. Internal.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ProxyList.h"

namespace fl {

class BodyProxy;
class Transform;

class DrawPoses {
 public:
  // `step`: the number of the last step; `along`: how far the frame is towards the next, 0 to 1.
  void Show(const ProxyList<BodyProxy>& bodies, uint64_t step, float along);
  void Restore();

 private:
  struct Kept {
    Transform* node;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<Kept> kept_;
};

}  // namespace fl
