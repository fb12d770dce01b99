#include "engine/graphics/SeeThrough.h"

#include "engine/core/ComponentRoster.h"

namespace fl {

SeeThroughFocus::~SeeThroughFocus() {
  ComponentRoster<SeeThroughFocus>::Leave(*this, place_);
}

void SeeThroughFocus::LiveChanged(bool live) {
  if (live) ComponentRoster<SeeThroughFocus>::Join(*this, place_);
}

}  // namespace fl
