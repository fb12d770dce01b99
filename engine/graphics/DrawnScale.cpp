#include "engine/graphics/DrawnScale.h"

#include "engine/core/ComponentRoster.h"

namespace fl {

DrawnScale::~DrawnScale() {
  ComponentRoster<DrawnScale>::Leave(*this, place_);
}

void DrawnScale::LiveChanged(bool live) {
  if (live) ComponentRoster<DrawnScale>::Join(*this, place_);
}

}  // namespace fl
