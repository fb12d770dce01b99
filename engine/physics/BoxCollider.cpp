#include "engine/physics/BoxCollider.h"

namespace fl {

FL_DEFINE_TYPE(BoxCollider)

}  // namespace fl
