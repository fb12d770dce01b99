#include "engine/core/RemapTable.h"

#include <algorithm>
#include <stdexcept>

namespace fl {

namespace {
constexpr size_t kFirstSlots = 64;
}  // namespace

size_t RemapTable::Home(ObjectId id) const {
  // Ids are dense small indexes: spread them with a multiplicative hash.
  const uint64_t key = (uint64_t(id.generation) << 32) | id.index;
  return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

void RemapTable::Rehash(size_t slots) {
  std::vector<Entry> old = std::move(slots_);
  slots_.assign(slots, Entry{});
  for (const Entry& e : old) {
    if (!e.first) continue;
    size_t i = Home(e.first);
    while (slots_[i].first)
      i = (i + 1) & (slots_.size() - 1);
    slots_[i] = e;
  }
}

void RemapTable::Reserve(size_t count) {
  size_t slots = std::max(slots_.size(), kFirstSlots);
  while (count * 2 > slots)
    slots *= 2;
  if (slots != slots_.size()) Rehash(slots);
}

ObjectId& RemapTable::operator[](ObjectId original) {
  if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  size_t i = Home(original);
  while (slots_[i].first && !(slots_[i].first == original))
    i = (i + 1) & (slots_.size() - 1);
  if (!slots_[i].first) {
    slots_[i].first = original;
    ++size_;
  }
  return slots_[i].second;
}

const RemapTable::Entry* RemapTable::find(ObjectId original) const {
  if (!original || slots_.empty()) return end();
  for (size_t i = Home(original); slots_[i].first; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].first == original) return &slots_[i];
  return end();
}

const ObjectId& RemapTable::at(ObjectId original) const {
  const Entry* e = find(original);
  if (!e) throw std::out_of_range("no copy of this object");
  return e->second;
}

}  // namespace fl
