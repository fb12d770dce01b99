#include "engine/core/Object.h"

#include <vector>

namespace fl {

namespace {
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

// Slot 0 is never used, so a default id is the null id.
std::vector<Object::Slot>& Object::SlotTable() {
  static std::vector<Slot> slots(1);
  return slots;
}

Object::Object() {
  auto& slots = SlotTable();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.push_back({});
    slots_ = slots.data();
    slotCount_ = uint32_t(slots.size());
  }
  slots[index].object = this;
  id_ = {index, slots[index].generation};
}

Object::~Object() {
  Slot& slot = SlotTable()[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  FreeSlots().push_back(id_.index);
}

}  // namespace fl
