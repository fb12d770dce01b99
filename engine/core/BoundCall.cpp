#include "engine/core/BoundCall.h"

namespace fl {

void BoundCall::Remap(const RemapTable& map) {
  if (!body_) return;
  if (std::shared_ptr<const Body> remapped = body_->Remapped(map)) body_ = std::move(remapped);
}

}  // namespace fl
