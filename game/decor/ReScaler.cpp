#include "game/decor/ReScaler.h"

FL_DEFINE_TYPE(ReScaler)

void ReScaler::Unmirror(fl::Transform& t) {
  if (t.lossyScale().x < 0) t.localScale.x = -t.localScale.x;
}
